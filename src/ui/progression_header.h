// The header of the pet's menu: the level, an XP bar and the coin count,
// drawn on the menu's own frame. Blank without the atlas. A coin count too
// long for the usual place widens the header instead of running into the
// level.
#pragma once

#include <QPixmap>
#include <QWidget>

class ProgressionHeaderWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int MINIMUM_WIDTH = 280;
    static constexpr int HEIGHT = 45;

    ProgressionHeaderWidget(int level, double xp, double xp_max, long long coins, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paint_xp_bar(QPainter &painter, int x) const;
    // Where the coin count ends, the gap after its last digit included.
    int coins_right_edge() const;

    const int level_;
    const double xp_;
    const double xp_max_;
    const long long coins_;
    const QPixmap ui_sheet_;
};
