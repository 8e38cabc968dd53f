#include "environment/desktop_extent.h"

#include "platform/seams.h"

#include <algorithm>

namespace platform {

std::vector<QRect> desktop_screens()
{
    const Desktop &seam = desktop();
    std::vector<QRect> screens;
    screens.reserve(std::size_t(std::max(0, seam.screen_count())));
    for (int i = 0; i < seam.screen_count(); ++i)
        screens.push_back(seam.screen_geometry(i));
    return screens;
}

HorizontalExtent horizontal_extent(const std::vector<QRect> &screens)
{
    HorizontalExtent extent;
    for (const QRect &screen : screens) {
        extent.min_x = std::min(extent.min_x, screen.x());
        extent.max_x = std::max(extent.max_x, screen.x() + screen.width());
    }
    return extent;
}

HorizontalExtent desktop_horizontal_extent()
{
    return horizontal_extent(desktop_screens());
}

namespace {

// How far a point lies outside a rectangle, squared; 0 inside.
long long squared_distance(const QPoint &point, const QRect &rect)
{
    const long long dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const long long dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

QPoint kept_inside(const QRect &window, const QRect &area)
{
    return {std::clamp(window.x(), area.left(), std::max(area.left(), area.right() + 1 - window.width())),
            std::clamp(window.y(), area.top(), std::max(area.top(), area.bottom() + 1 - window.height()))};
}

QRect screen_nearest(const std::vector<QRect> &screens, const QPoint &point)
{
    QRect nearest;
    long long nearest_distance = -1;
    bool nearest_in_columns = false;
    for (const QRect &screen : screens) {
        const bool in_columns = screen.left() <= point.x() && point.x() <= screen.right();
        const long long distance = squared_distance(point, screen);
        // A screen above or below the point beats one beside it, however
        // close: a pet's foot, which hangs a few rows below a shorter screen
        // until it is lifted onto that screen's ground, belongs to the
        // screen under it, not to a taller neighbour's.
        const bool better = nearest_distance < 0 || (in_columns && !nearest_in_columns) ||
                            (in_columns == nearest_in_columns && distance < nearest_distance);
        if (better) {
            nearest = screen;
            nearest_distance = distance;
            nearest_in_columns = in_columns;
        }
    }
    return nearest;
}

QRect screen_nearest(const QPoint &point)
{
    return screen_nearest(desktop_screens(), point);
}

} // namespace platform
