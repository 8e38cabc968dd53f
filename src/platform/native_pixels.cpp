/*
 * Finds the screen that holds a rectangle's middle in device pixels, then shrinks the rectangle's
 * distances from that screen's top-left corner by its scale. The first screen that matches wins,
 * and a scale of exactly 1 returns the input untouched.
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

// With origin 1920 and scale 2, device 2120 gives 1920 + 200 / 2 = 2020.
int to_program(int device, int origin, double scale)
{
    return origin + int(std::lround((device - origin) / scale));
}

} // namespace

QRect from_device_pixels(const QRect &device, const std::vector<ScaledScreen> &screens)
{
    if (screens.empty())
        return device;
    const ScaledScreen *holder = &screens.front();
    for (const ScaledScreen &screen : screens) {
        if (device_geometry(screen).contains(device.center())) {
            holder = &screen;
            break;
        }
    }
    if (holder->scale == 1.0)
        return device;
    const QPoint origin = holder->geometry.topLeft();
    const QPoint top_left(to_program(device.left(), origin.x(), holder->scale),
                          to_program(device.top(), origin.y(), holder->scale));
    // Edges are rounded, not the size, so neighbours still touch: at scale 1.5 and origin 0, left
    // 2 and width 2 become 1 to 3, and a window starting at 4 also lands on 3.
    const QPoint far_corner(to_program(device.left() + device.width(), origin.x(), holder->scale),
                            to_program(device.top() + device.height(), origin.y(), holder->scale));
    return {top_left, QSize(far_corner.x() - top_left.x(), far_corner.y() - top_left.y())};
}

std::vector<ScaledScreen> scaled_screens()
{
    std::vector<ScaledScreen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    return screens;
}

} // namespace platform
