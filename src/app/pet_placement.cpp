#include "pet_placement.h"

#include "environment/desktop_extent.h"

#include <algorithm>

namespace pet_placement {

namespace {

constexpr int GAP = 10;

// Beside the opener on the side with room; squeezed onto a screen too narrow
// for both.
QPoint next_to(const QRect &opener, int size, const QRect &screen, int y)
{
    const int right_side = opener.right() + 1 + GAP;
    const int left_side = opener.left() - GAP - size;
    const int room_right = screen.right() + 1 - (right_side + size);
    const int room_left = left_side - screen.left();
    const int x = room_right >= 0 || room_right >= room_left ? right_side : left_side;
    return platform::kept_inside(QRect(x, y, size, size), screen);
}

} // namespace

QPoint spot_beside(const QRect &opener, int size, const QRect &screen, const std::vector<QRect> &taken)
{
    const int y = platform::kept_inside(QRect(opener.x(), opener.bottom() + 1 - size, size, size), screen).y();
    const auto free = [&](int x) {
        const QRect spot(x, y, size, size);
        return screen.contains(spot) && std::none_of(taken.begin(), taken.end(), [&spot](const QRect &other) {
                   return other.intersects(spot);
               });
    };
    // Outwards from the opener, one pet's width and a gap at a time, until
    // both sides have left the screen.
    const int step = size + GAP;
    for (int right = opener.right() + 1 + GAP, left = opener.left() - GAP - size;
         right + size <= screen.right() + 1 || left >= screen.left(); right += step, left -= step) {
        if (free(right))
            return {right, y};
        if (free(left))
            return {left, y};
    }
    return next_to(opener, size, screen, y);
}

} // namespace pet_placement
