// An ordinary themed menu row: an atlas button with an optional icon and a
// label in the bitmap font. Without the atlas it is a plain pink bar.
#pragma once

#include "atlas_renderers.h"
#include "button_row.h"

#include <QString>
#include <QWidgetAction>
#include <optional>

class CustomMenuItemWidget : public ButtonRowWidget {
    Q_OBJECT
public:
    // icon_name is a key of ui_elements::ICONS; any other name shows no icon.
    explicit CustomMenuItemWidget(const QString &item_text, const QString &icon_name = {},
                                  QWidget *parent = nullptr);

    const QString &item_text() const { return item_text_; }
    const QString &icon_name() const { return icon_name_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ui_elements::AtlasRect *icon() const;
    int label_width() const;

    const QString item_text_;
    const QString icon_name_;
    const std::optional<BitmapFontRenderer> font_renderer_; // only with the atlas
};

// What choosing a row leads to: its own action, or another menu (which the
// Right key opens too).
enum class RowRole { Action, OpensSubmenu };

class CustomMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    CustomMenuItem(const QString &text, QObject *parent = nullptr, const QString &icon_name = {},
                   RowRole role = RowRole::Action);

    const QString &item_text() const { return item_text_; }
    const QString &icon_name() const { return icon_name_; }
    bool opens_submenu() const { return role_ == RowRole::OpensSubmenu; }

private:
    const QString item_text_;
    const QString icon_name_;
    const RowRole role_;
};
