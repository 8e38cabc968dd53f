/*
 * Measures and paints an ordinary menu row and wraps it in an action. The constructor derives the
 * minimum width from icon and label, and paintEvent places the same pieces at the same scales, so
 * a change to one layout needs the other changed too. Whether font_renderer_ holds a value stands
 * for the atlas being there, and both measuring and painting branch on it.
 */
#include "menu_item.h"

#include <QPainter>

namespace {

constexpr int TEXT_SCALE = 2;
constexpr int ICON_SCALE = 2;
constexpr int CONTENT_LEFT = 10; // where the icon, or else the text, starts
constexpr int GAP_AFTER_ICON = 6;
constexpr int WIDTH_BEFORE_CONTENT = 20;
constexpr int WIDTH_AFTER_TEXT = 30;
constexpr int FALLBACK_WIDTH_PER_CHARACTER = 10; // without the atlas, a rough width per code point

const QColor FALLBACK_ROW(180, 160, 170);
const QColor FALLBACK_ROW_HIGHLIGHTED(205, 185, 195);
const QColor FALLBACK_ROW_PRESSED(160, 140, 150);
constexpr int ROW_SHADE_ALPHA = 180;

} // namespace

CustomMenuItemWidget::CustomMenuItemWidget(const QString &item_text, const QString &icon_name, QWidget *parent)
    : ButtonRowWidget(parent), item_text_(item_text), icon_name_(icon_name),
      font_renderer_(atlas_present() ? std::make_optional<BitmapFontRenderer>(ui_sheet) : std::nullopt)
{
    // An icon 10 pixels wide and a label of 60 need 20 + (2 * 10 + 6) + 60 + 30 = 136. When
    // painted, that label starts at 10 + 26 = 36 and ends at 96.
    const int icon_part = icon() ? ICON_SCALE * icon()->width + GAP_AFTER_ICON : 0;
    setMinimumSize(WIDTH_BEFORE_CONTENT + icon_part + label_width() + WIDTH_AFTER_TEXT, ROW_HEIGHT);
    setMaximumHeight(ROW_HEIGHT);
}

const ui_elements::AtlasRect *CustomMenuItemWidget::icon() const
{
    const auto found = ui_elements::ICONS.find(icon_name_);
    // Points into the shared table rather than at a copy, so the caller must not delete it.
    return found == ui_elements::ICONS.end() ? nullptr : &found->second;
}

int CustomMenuItemWidget::label_width() const
{
    if (font_renderer_)
        return font_renderer_->measure_text(item_text_, TEXT_SCALE);
    // Counting in UCS-4 makes a character outside the basic plane, such as an emoji, count once
    // and not as two surrogates.
    return FALLBACK_WIDTH_PER_CHARACTER * item_text_.toUcs4().size();
}

void CustomMenuItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!font_renderer_) {
        // Pressed is tested first, because a held row is usually the highlighted one as well.
        painter.fillRect(rect(), is_pressed()       ? FALLBACK_ROW_PRESSED
                                 : is_highlighted() ? FALLBACK_ROW_HIGHLIGHTED
                                                    : FALLBACK_ROW);
        return;
    }
    paint_button(painter, ROW_SHADE_ALPHA);

    int text_x = CONTENT_LEFT;
    if (const ui_elements::AtlasRect *icon_rect = icon()) {
        // Centres the scaled icon: one 12 pixels high in a 32-pixel row gets (32 - 24) / 2 = 4.
        const int icon_y = (height() - ICON_SCALE * icon_rect->height) / 2;
        draw_atlas_piece(painter, ui_sheet, *icon_rect, CONTENT_LEFT, icon_y, ICON_SCALE);
        text_x += ICON_SCALE * icon_rect->width + GAP_AFTER_ICON;
    }
    const int text_height = ui_elements::LETTER_HEIGHT * TEXT_SCALE;
    font_renderer_->draw_text(painter, text_x, (height() - text_height) / 2 + 1, item_text_, TEXT_SCALE);
}

CustomMenuItem::CustomMenuItem(const QString &text, QObject *parent, const QString &icon_name, RowRole role)
    : QWidgetAction(parent), item_text_(text), icon_name_(icon_name), role_(role)
{
    setText(text); // not drawn by the menu; lets callers find the row by its label
    // The action takes ownership of the widget, which is why it is created without a parent.
    setDefaultWidget(new CustomMenuItemWidget(text, icon_name));
}
