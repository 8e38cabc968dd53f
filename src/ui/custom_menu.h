// The themed pop-up menu of the pets: a QMenu framed by the atlas's border
// box, holding rows that paint themselves from the atlas in the bitmap font.
// Show it with QMenu::exec at a global position.
#pragma once

#include "locked_rows.h"
#include "menu_item.h"
#include "progression_header.h"

#include <QMenu>
#include <QPixmap>
#include <functional>

class CustomMenu : public QMenu {
    Q_OBJECT
public:
    explicit CustomMenu(QWidget *parent = nullptr);

    // The level, XP bar and coins as a row of their own; nothing is connected to it.
    QWidgetAction *addProgressionHeader(int level, double xp, double xp_max, int coins);
    // A transparent 6-pixel gap.
    QAction *addCustomSeparator();
    // An ordinary row; choosing it runs callback, when one is given.
    CustomMenuItem *addCustomAction(const QString &text, std::function<void()> callback = {},
                                    const QString &icon_name = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void draw_background(QPainter &painter) const;

    const QPixmap ui_sheet_;
};

// A new themed menu for parent. Every menu has the same look for now, so the
// theme's name is accepted and not used.
CustomMenu *create_themed_menu(QWidget *parent = nullptr, const QString &theme = {});
