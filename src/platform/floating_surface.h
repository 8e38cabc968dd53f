// What shows a floating window's picture on the desktop (pets, items and
// hearts): the window's own Qt widget everywhere, or, on X11 and
// XWayland, a window of the program's own that keeps its frames in the X
// server, so a new frame or a step costs a request or two instead of a
// picture upload and Qt's round trips.
#pragma once

#include "platform/window_system.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// One frame as the window draws it, at the window's own size.
struct SurfaceFrame {
    // The frames that windows share: one animal at one size.
    QString group;
    // Names the picture within its group: equal keys draw the same pixels.
    QString key;
    QRegion shape;            // the opaque pixels, window coordinates
    bool translucent = false; // whether some pixel is neither solid nor clear
    // The frame at a device scale, enlarged pixel for pixel; solid_only
    // draws every pixel solid or clear, for a desktop without a compositor.
    std::function<QImage(double scale, bool solid_only)> picture;
};

// It follows its widget: where the widget moves, shows or hides, so does
// what the desktop shows of it.
class FloatingSurface {
public:
    virtual ~FloatingSurface() = default;
    // Shows this frame from now on.
    virtual void show_frame(const SurfaceFrame &frame) = 0;
    // Brings it in front of the program's other floating windows for now.
    virtual void raise() = 0;
};

// The surface for a floating window. Native surfaces hand the pointer's presses, moves, releases and double-clicks
// on their opaque pixels to the widget as Qt's mouse events, unless the widget is flagged
// Qt::WindowTransparentForInput (set it first): then the pointer passes through, as through such a widget.
// The widget then never reaches the screen itself (Qt::WA_DontShowOnScreen): make the surface before the widget
// is first shown. PIPPALOO_SURFACES=qt|native chooses where both can serve (native by default on X11).
std::unique_ptr<FloatingSurface> make_floating_surface(QWidget &window, FloatingLayer layer);

} // namespace platform
