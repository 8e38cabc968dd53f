/*
 * Widens one span over each screen's x and x + width, so max_x lies one past the last column: 1920
 * wide at 0 gives 1920.
 */
#include "desktop_extent.h"

#include "seams.h"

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

} // namespace platform
