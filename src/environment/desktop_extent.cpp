#include "environment/desktop_extent.h"

#include "platform/seams.h"

#include <algorithm>

namespace platform {

HorizontalExtent desktop_horizontal_extent()
{
    HorizontalExtent extent;
    const Desktop &screens = desktop();
    for (int i = 0; i < screens.screen_count(); ++i) {
        const QRect screen = screens.screen_geometry(i);
        extent.min_x = std::min(extent.min_x, screen.x());
        extent.max_x = std::max(extent.max_x, screen.x() + screen.width());
    }
    return extent;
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

QRect screen_nearest(const QPoint &point)
{
    const Desktop &screens = desktop();
    QRect nearest;
    long long nearest_distance = -1;
    bool nearest_in_columns = false;
    for (int i = 0; i < screens.screen_count(); ++i) {
        const QRect screen = screens.screen_geometry(i);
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

} // namespace platform
