// How far the virtual desktop reaches left and right, over every screen, and
// which screen a point belongs to.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace platform {

struct HorizontalExtent {
    int min_x = 0;
    int max_x = 0;
};

// The screens the desktop seam tells of now, in its order.
std::vector<QRect> desktop_screens();

// Both ends start at 0, so x = 0 is always inside, whatever the layout.
HorizontalExtent horizontal_extent(const std::vector<QRect> &screens);
// The same of the screens the desktop seam tells of now.
HorizontalExtent desktop_horizontal_extent();

// The first screen holding the point; else, of the screens whose columns
// hold it, the nearest above or below; else the screen nearest to it (the
// first of equally near ones); a null rectangle when there is no screen.
QRect screen_nearest(const std::vector<QRect> &screens, const QPoint &point);
// The same among the screens the desktop seam tells of now.
QRect screen_nearest(const QPoint &point);

// The top-left corner that puts a window of the given rectangle inside the
// area, or as far in as it goes when the area is the smaller.
QPoint kept_inside(const QRect &window, const QRect &area);

// Pets stand, and toys come to rest, this far above a screen's lower edge,
// clear of a task bar.
constexpr int FLOOR_MARGIN = 50;
// The y of that line on a screen, whatever the screen's own top.
inline int ground_line(const QRect &screen)
{
    return screen.y() + screen.height() - FLOOR_MARGIN;
}

} // namespace platform
