/*
 * Paints a locked row from left to right (lock, name, level, coin, price) and wraps it in a menu
 * action. The LockedRow values are copied into both the widget, which draws them, and the action,
 * which answers callers. Both copies are const, so a row that becomes affordable has to be built
 * anew. The item and pet classes add only their own type and a name getter to the shared bases.
 */
#include "locked_rows.h"

#include "atlas_renderers.h"

#include <QPainter>

namespace {

constexpr int SCALE = 2;
constexpr int AFFORDABLE_SHADE_ALPHA = 200;
constexpr int UNAFFORDABLE_SHADE_ALPHA = 240; // darker: it cannot be bought yet

constexpr int CONTENT_LEFT = 12;
constexpr int TEXT_TOP = 12;
constexpr int ICON_TOP = 14;
constexpr int DIGITS_TOP = 15;
constexpr int GAP_AFTER_LOCK = 4;
constexpr int GAP_AFTER_NAME = 5;
constexpr int GAP_AFTER_LEVEL_LABEL = 1;
constexpr int GAP_AFTER_LEVEL = 6;
constexpr int GAP_AFTER_COIN = 2;

} // namespace

LockedRowWidget::LockedRowWidget(const LockedRow &row, QWidget *parent) : ButtonRowWidget(parent), row_(row)
{
    // Minimum and maximum height are equal, which fixes the row at 32 pixels, while its width may
    // grow past 280 with the menu.
    setMinimumSize(MINIMUM_WIDTH, ROW_HEIGHT);
    setMaximumHeight(ROW_HEIGHT);
}

void LockedRowWidget::paintEvent(QPaintEvent *)
{
    // Without the atlas the row stays blank but keeps its size and its place in the menu.
    if (!atlas_present())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_button(painter, row_.can_afford ? AFFORDABLE_SHADE_ALPHA : UNAFFORDABLE_SHADE_ALPHA);

    const BitmapFontRenderer letters(ui_sheet);
    const BitmapNumberRenderer numbers(ui_sheet);
    int pen = CONTENT_LEFT;
    // Each step draws at the current pen and then moves it by the drawn width plus a gap. A lock
    // 16 pixels wide takes the pen from 12 to 12 + 16 + 4 = 32.
    pen += numbers.draw_icon(painter, pen, ICON_TOP, "lock", SCALE) + GAP_AFTER_LOCK;

    // Cut first, then upper-cased, which can lengthen the text again: nine letters with one ß
    // become ten. The same string is drawn and measured, so what follows still lines up.
    const QString name = row_.name.left(NAME_LENGTH).toUpper();
    letters.draw_text(painter, pen, TEXT_TOP, name, SCALE);
    pen += letters.measure_text(name, SCALE) + GAP_AFTER_NAME;

    letters.draw_text(painter, pen, TEXT_TOP, "L", SCALE);
    pen += letters.measure_text("L", SCALE) + GAP_AFTER_LEVEL_LABEL;
    numbers.draw_number(painter, pen, DIGITS_TOP, row_.level_req, SCALE);
    pen += numbers.measure_number(row_.level_req, SCALE) + GAP_AFTER_LEVEL;

    pen += numbers.draw_icon(painter, pen, ICON_TOP, "coin", SCALE) + GAP_AFTER_COIN;
    numbers.draw_number(painter, pen, DIGITS_TOP, row_.coin_cost, SCALE);
}

LockedItemWidget::LockedItemWidget(const QString &item_name, int level_req, int coin_cost, bool can_afford,
                                   QWidget *parent)
    : LockedRowWidget({item_name, level_req, coin_cost, can_afford}, parent)
{
}

LockedPetWidget::LockedPetWidget(const QString &pet_name, int level_req, int coin_cost, bool can_afford,
                                 QWidget *parent)
    : LockedRowWidget({pet_name, level_req, coin_cost, can_afford}, parent)
{
}

LockedRowAction::LockedRowAction(const LockedRow &row, LockedRowWidget *widget, QObject *parent)
    : QWidgetAction(parent), row_(row)
{
    setText(row.name); // not drawn by the menu; lets callers find the row by its name
    // The action takes ownership of the widget, so each action needs one of its own; the
    // subclasses create it without a parent for that reason.
    setDefaultWidget(widget);
    // Disabling the action disables its widget too, and the menu never triggers it.
    if (!row.can_afford)
        setEnabled(false);
}

// The same four values go to the action and to its widget, so what callers read matches what is
// drawn. Level and cost are neighbouring ints, and swapping them would compile.
LockedItemAction::LockedItemAction(const QString &item_name, int level_req, int coin_cost, bool can_afford,
                                   QObject *parent)
    : LockedRowAction({item_name, level_req, coin_cost, can_afford},
                      new LockedItemWidget(item_name, level_req, coin_cost, can_afford), parent)
{
}

LockedPetAction::LockedPetAction(const QString &pet_name, int level_req, int coin_cost, bool can_afford,
                                 QObject *parent)
    : LockedRowAction({pet_name, level_req, coin_cost, can_afford},
                      new LockedPetWidget(pet_name, level_req, coin_cost, can_afford), parent)
{
}
