// The themed pop-up menu of the pets: a QMenu framed by the atlas's border
// box, holding rows that paint themselves from the atlas in the bitmap font.
// Show it with QMenu::exec at a global position.
//
// Keys: Up and Down (Tab and Shift+Tab too) move the highlight over the rows
// that can be chosen, wrapping around; Enter, Return or Space choose the
// highlighted row; Right chooses it too when it opens a submenu; Left closes
// the menu as a step back (see went_back); Escape closes it.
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
    QWidgetAction *addProgressionHeader(int level, double xp, double xp_max, long long coins);
    // A transparent 6-pixel gap.
    QAction *addCustomSeparator();
    // An ordinary row; choosing it runs callback, when one is given.
    CustomMenuItem *addCustomAction(const QString &text, std::function<void()> callback = {},
                                    const QString &icon_name = {});
    // A row whose callback closes this menu and runs another one.
    CustomMenuItem *addSubmenuAction(const QString &text, std::function<void()> callback = {},
                                     const QString &icon_name = {});

    // Whether the user closed the menu with Left, asking for the menu this
    // one was opened from. Cleared each time the menu is shown.
    bool went_back() const { return went_back_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CustomMenuItem *add_row(const QString &text, std::function<void()> callback, const QString &icon_name,
                            RowRole role);
    // An enabled, visible button row: not the header, a separator or a row
    // that cannot be bought yet.
    static bool is_choosable(const QAction *action);
    void move_highlight(int step);
    void choose_highlighted();
    void draw_background(QPainter &painter) const;

    const QPixmap ui_sheet_;
    bool went_back_ = false;
};

// A new themed menu for parent. Every menu has the same look for now, so the
// theme's name is accepted and not used.
CustomMenu *create_themed_menu(QWidget *parent = nullptr, const QString &theme = {});
