/*
 * Paints one fixed snapshot of level, XP and coins: the values arrive in the constructor and are
 * const, so new figures need a new widget. The constructor and the painting both take the coins'
 * right edge from one function, which keeps the widget's minimum width and the drawn digits in
 * step. The bitmap text is placed by measured widths, and the bar is plain filled rectangles.
 */
#include "progression_header.h"

#include "atlas_renderers.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int TEXT_SCALE = 2;
constexpr int NUMBER_SCALE = 3;
constexpr int LEFT = 10;
constexpr int GAP_AFTER_LABEL = 5;
constexpr int COINS_RIGHT_EDGE = 250;
constexpr int MARGIN_AFTER_COINS = 30; // the header's minimum width less the coins' usual right edge
constexpr int COIN_ICON_DRAWN_WIDTH = 4 * NUMBER_SCALE;
constexpr int GAP_AFTER_COIN_ICON = 3;
constexpr int GAP_AFTER_LEVEL = 12; // kept free between the level and a long coin count

constexpr int LEVEL_LINE_TOP = 5;
constexpr int LEVEL_DIGITS_TOP = 6;
constexpr int COIN_ICON_TOP = 7;
constexpr int XP_LINE_TOP = 23;

constexpr int BAR_TOP = 25;
constexpr int BAR_WIDTH = 230;
constexpr int BAR_HEIGHT = 9;
constexpr int BAR_HIGHLIGHT_HEIGHT = 3; // a lighter band along the top of the filled part
const QColor BAR_HIGHLIGHT(168, 200, 232);
const QColor BAR_FILL(112, 152, 200);
const QColor BAR_EMPTY(80, 80, 80);

int level_digits_x()
{
    return LEFT + BitmapFontRenderer::measure_text("LVL", TEXT_SCALE) + GAP_AFTER_LABEL;
}

} // namespace

ProgressionHeaderWidget::ProgressionHeaderWidget(int level, double xp, double xp_max, long long coins,
                                                 QWidget *parent)
    : QWidget(parent), level_(level), xp_(xp), xp_max_(xp_max), coins_(coins),
      ui_sheet_(ui_elements::shared_ui_atlas())
{
    // With the usual edge this is 250 + 30 = 280, exactly MINIMUM_WIDTH; an edge pushed out to 292
    // gives 322.
    setMinimumWidth(std::max(MINIMUM_WIDTH, coins_right_edge() + MARGIN_AFTER_COINS));
    setFixedHeight(HEIGHT);
}

int ProgressionHeaderWidget::coins_right_edge() const
{
    // The coins are right-aligned at 250 until icon, gap and digits no longer fit behind the
    // level. If the level ends at 80 and the coin block is 200 wide, the edge moves to 80 + 12 +
    // 200 = 292.
    const int level_end = level_digits_x() + BitmapNumberRenderer::measure_number(level_, NUMBER_SCALE);
    const int coins_width =
        COIN_ICON_DRAWN_WIDTH + GAP_AFTER_COIN_ICON + BitmapNumberRenderer::measure_number(coins_, NUMBER_SCALE);
    return std::max(COINS_RIGHT_EDGE, level_end + GAP_AFTER_LEVEL + coins_width);
}

void ProgressionHeaderWidget::paintEvent(QPaintEvent *)
{
    if (ui_sheet_.isNull())
        return;
    QPainter painter(this);
    const BitmapFontRenderer letters(ui_sheet_);
    const BitmapNumberRenderer numbers(ui_sheet_);

    letters.draw_text(painter, LEFT, LEVEL_LINE_TOP, "LVL", TEXT_SCALE);
    numbers.draw_number(painter, level_digits_x(), LEVEL_DIGITS_TOP, level_, NUMBER_SCALE);

    // Working back from the right edge makes a longer count grow to the left, with the icon moving
    // along in front of it.
    const int coins_x = coins_right_edge() - numbers.measure_number(coins_, NUMBER_SCALE);
    numbers.draw_number(painter, coins_x, LEVEL_DIGITS_TOP, coins_, NUMBER_SCALE);
    numbers.draw_icon(painter, coins_x - COIN_ICON_DRAWN_WIDTH - GAP_AFTER_COIN_ICON, COIN_ICON_TOP, "coin",
                      NUMBER_SCALE);

    letters.draw_text(painter, LEFT, XP_LINE_TOP, "XP", TEXT_SCALE);
    paint_xp_bar(painter, LEFT + letters.measure_text("XP", TEXT_SCALE) + GAP_AFTER_LABEL);
}

void ProgressionHeaderWidget::paint_xp_bar(QPainter &painter, int x) const
{
    // A target of zero or less counts as reached and fills the bar, which also avoids the
    // division.
    const double fraction = xp_max_ > 0 ? xp_ / xp_max_ : 1.0;
    // Kept within the track: XP beyond the target (or below zero) must not
    // paint past the bar, and an out-of-range width must never reach the cast.
    const double shown = fraction >= 0 ? std::min(fraction, 1.0) : 0.0;
    // The cast rounds down: 50 of 200 XP gives 57.5, so 57 pixels are filled and 173 stay grey.
    const int filled = static_cast<int>(BAR_WIDTH * shown);
    if (filled > 0) {
        painter.fillRect(x, BAR_TOP, filled, BAR_HIGHLIGHT_HEIGHT, BAR_HIGHLIGHT);
        painter.fillRect(x, BAR_TOP + BAR_HIGHLIGHT_HEIGHT, filled, BAR_HEIGHT - BAR_HIGHLIGHT_HEIGHT, BAR_FILL);
    }
    if (BAR_WIDTH - filled > 0)
        painter.fillRect(x + filled, BAR_TOP, BAR_WIDTH - filled, BAR_HEIGHT, BAR_EMPTY);
}
