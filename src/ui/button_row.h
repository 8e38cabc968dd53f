// The common ground of the clickable menu rows: an atlas button that lights
// up while it is its menu's current row (under the pointer or reached with
// the arrow keys), looks pressed while the left button is held on it, and
// passes every click on to the menu so the menu's own rules decide what is
// triggered.
#pragma once

#include "platform/qt_version.h"

#include <QPixmap>
#include <QWidget>

class QPainter;

class ButtonRowWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 32;

    bool is_pressed() const { return pressed_; }
    // Whether this row is its menu's current row; a row outside a menu never is.
    bool is_highlighted() const;

protected:
    explicit ButtonRowWidget(QWidget *parent = nullptr);

    bool atlas_present() const { return !ui_sheet.isNull(); }
    // The pressed or resting button inset by 2 pixels, darkened by a multiply
    // fill of light grey at shade_alpha, so bright atlas buttons suit text.
    void paint_button(QPainter &painter, int shade_alpha) const;
    // Whether entering the row and pressing it change its look.
    virtual bool reacts_to_pointer() const { return true; }

    void enterEvent(platform::EnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    const QPixmap ui_sheet;

private:
    void set_pressed(bool pressed);

    bool pressed_ = false;
};
