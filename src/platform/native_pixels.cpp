/*
 * Converts device pixels by finding the screen that holds a point and dividing the distance from
 * its corner by its scale. A rectangle is converted whole by the screen under its centre, even
 * where it spills onto another. The screen list is a snapshot, so one kept across a screen change
 * goes stale.
 */
#include "native_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {
namespace {

// A screen keeps its top-left corner, in both kinds of pixel, and stretches
// from there by its scale.
QRect device_geometry(const ScaledScreen &screen)
{
    return {screen.geometry.topLeft(), QSize(int(std::lround(screen.geometry.width() * screen.scale)),
                                             int(std::lround(screen.geometry.height() * screen.scale)))};
}

int to_program(int device, int origin, double scale)
{
    // Only the offset from the corner shrinks: device 2120 with origin 1920 and scale 2 gives 1920
    // + 100 = 2020.
    return origin + int(std::lround((device - origin) / scale));
}

// The screen whose device pixels hold the point, else the first one.
const ScaledScreen &holder_of(const QPoint &device, const std::vector<ScaledScreen> &screens)
{
    for (const ScaledScreen &screen : screens) {
        if (device_geometry(screen).contains(device))
            return screen;
    }
    // front() needs a non-empty list, which both public conversions check first.
    return screens.front();
}

QPoint to_program(const QPoint &device, const ScaledScreen &holder)
{
    const QPoint origin = holder.geometry.topLeft();
    return {to_program(device.x(), origin.x(), holder.scale), to_program(device.y(), origin.y(), holder.scale)};
}

} // namespace

QRect from_device_pixels(const QRect &device, const std::vector<ScaledScreen> &screens)
{
    if (screens.empty())
        return device;
    const ScaledScreen &holder = holder_of(device.center(), screens);
    if (holder.scale == 1.0)
        return device;
    const QPoint top_left = to_program(device.topLeft(), holder);
    // The size is the difference of two rounded corners, so touching rectangles still touch: at
    // scale 1.5, 100 to 200 becomes 67 to 133.
    const QPoint far_corner = to_program(device.topLeft() + QPoint(device.width(), device.height()), holder);
    return {top_left, QSize(far_corner.x() - top_left.x(), far_corner.y() - top_left.y())};
}

QPoint from_device_pixels(const QPoint &device, const std::vector<ScaledScreen> &screens)
{
    return screens.empty() ? device : to_program(device, holder_of(device, screens));
}

bool no_screen_scaled()
{
    return !qGuiApp || qGuiApp->devicePixelRatio() == 1.0;
}

std::vector<ScaledScreen> scaled_screens()
{
    if (no_screen_scaled())
        return {};
    std::vector<ScaledScreen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    return screens;
}

} // namespace platform
