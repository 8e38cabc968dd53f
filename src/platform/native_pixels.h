// On a screen scaled for high resolution (a desktop scale of 2, say) the
// window system speaks in device pixels while the program places its windows
// in its own, device-independent pixels. Rectangles read from the window
// system are brought into the program's pixels here.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace platform {

// One screen as the program sees it, and its scale.
struct ScaledScreen {
    QRect geometry; // in the program's pixels; its top-left is where it lies in device pixels too
    double scale = 1.0;
};

// The rectangle in the program's pixels, by the screen whose device pixels
// hold its middle (else the first screen); unchanged without screens.
QRect from_device_pixels(const QRect &device, const std::vector<ScaledScreen> &screens);

// The point in the program's pixels, by the screen whose device pixels hold
// it (else the first screen); unchanged without screens.
QPoint from_device_pixels(const QPoint &device, const std::vector<ScaledScreen> &screens);

// The application's screens, with their scales; none where no screen is
// scaled, since the device's pixels are then the program's own.
std::vector<ScaledScreen> scaled_screens();

// Whether every screen shows the program's pixels one for one: the highest
// scale, which Qt keeps until the screens change, is 1.
bool no_screen_scaled();

} // namespace platform
