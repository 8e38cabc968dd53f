// The header of the pet's menu: the level, an XP bar and the coin count,
// drawn on the menu's own frame. Blank without the atlas.
#pragma once

#include <QPixmap>
#include <QWidget>

class ProgressionHeaderWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int MINIMUM_WIDTH = 280;
    static constexpr int HEIGHT = 45;

    ProgressionHeaderWidget(int level, double xp, double xp_max, int coins, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paint_xp_bar(QPainter &painter, int x) const;

    const int level_;
    const double xp_;
    const double xp_max_;
    const int coins_;
    const QPixmap ui_sheet_;
};
