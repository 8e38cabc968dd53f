#include "button_row.h"

#include "atlas_renderers.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace {
constexpr int BUTTON_INSET = 2;            // a transparent ring between rows keeps them apart
constexpr int HIGHLIGHT_SHADE_DIVISOR = 3; // the current row is darkened a third as much: it lights up
} // namespace

ButtonRowWidget::ButtonRowWidget(QWidget *parent) : QWidget(parent), ui_sheet(ui_elements::shared_ui_atlas())
{
    // A widget without tracking swallows the pointer's moves, and the menu
    // would never learn which row is under it. With tracking, the unhandled
    // move goes on to the menu, which makes this row its current one.
    setMouseTracking(true);
}

bool ButtonRowWidget::is_highlighted() const
{
    // The menu keeps one current row for the pointer and the keys alike, so
    // the two can never show different rows.
    const auto *menu = qobject_cast<const QMenu *>(parentWidget());
    const auto *current = menu ? qobject_cast<const QWidgetAction *>(menu->activeAction()) : nullptr;
    return current && current->defaultWidget() == this;
}

void ButtonRowWidget::paint_button(QPainter &painter, int shade_alpha) const
{
    const QRect button = rect().adjusted(BUTTON_INSET, BUTTON_INSET, -BUTTON_INSET, -BUTTON_INSET);
    NineSliceRenderer::draw_nine_slice(
        painter, ui_sheet, pressed_ ? ui_elements::BUTTON_PRESSED : ui_elements::BUTTON_NORMAL, button);
    const bool lit = is_highlighted() && !pressed_;
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(button, QColor(180, 180, 180, lit ? shade_alpha / HIGHLIGHT_SHADE_DIVISOR : shade_alpha));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void ButtonRowWidget::set_pressed(bool pressed)
{
    pressed_ = pressed;
    update();
}

void ButtonRowWidget::enterEvent(platform::EnterEvent *event)
{
    if (reacts_to_pointer())
        update();
    QWidget::enterEvent(event);
}

void ButtonRowWidget::leaveEvent(QEvent *event)
{
    set_pressed(false);
    QWidget::leaveEvent(event);
}

void ButtonRowWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && reacts_to_pointer())
        set_pressed(true);
    // The base handler leaves the event unaccepted, so the menu sees it too.
    QWidget::mousePressEvent(event);
}

void ButtonRowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        set_pressed(false);
    QWidget::mouseReleaseEvent(event);
}
