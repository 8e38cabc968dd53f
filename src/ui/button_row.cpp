#include "button_row.h"

#include "atlas_renderers.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int BUTTON_INSET = 2; // a transparent ring between rows keeps them apart
}

ButtonRowWidget::ButtonRowWidget(QWidget *parent) : QWidget(parent), ui_sheet(ui_elements::shared_ui_atlas()) {}

void ButtonRowWidget::paint_button(QPainter &painter, int shade_alpha) const
{
    const QRect button = rect().adjusted(BUTTON_INSET, BUTTON_INSET, -BUTTON_INSET, -BUTTON_INSET);
    NineSliceRenderer::draw_nine_slice(
        painter, ui_sheet, pressed_ ? ui_elements::BUTTON_PRESSED : ui_elements::BUTTON_NORMAL, button);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(button, QColor(180, 180, 180, shade_alpha));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void ButtonRowWidget::set_pressed(bool pressed)
{
    pressed_ = pressed;
    update();
}

void ButtonRowWidget::enterEvent(QEvent *event)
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
