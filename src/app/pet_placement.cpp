#include "pet_placement.h"

#include "environment/desktop_extent.h"

#include <algorithm>
#include <optional>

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
    // How much of the spot other pets cover: where every spot is taken, the
    // new pet goes where the fewest stand, so a crowd spreads in even
    // layers along the ground instead of piling up on one spot.
    const auto covered = [&](int x) {
        const QRect spot(x, y, size, size);
        qint64 area = 0;
        for (const QRect &other : taken) {
            const QRect overlap = other.intersected(spot);
            area += qint64(overlap.width()) * overlap.height();
        }
        return area;
    };
    std::optional<QPoint> least_covered;
    qint64 least = 0;
    const auto consider = [&](int x) {
        if (!screen.contains(QRect(x, y, size, size)))
            return false;
        const qint64 area = covered(x);
        if (!least_covered || area < least) {
            least_covered = QPoint(x, y);
            least = area;
        }
        return area == 0;
    };
    // Outwards from the opener, one pet's width and a gap at a time, until
    // both sides have left the screen.
    const int step = size + GAP;
    for (int right = opener.right() + 1 + GAP, left = opener.left() - GAP - size;
         right + size <= screen.right() + 1 || left >= screen.left(); right += step, left -= step) {
        if (consider(right) || consider(left))
            return *least_covered;
    }
    return least_covered ? *least_covered : next_to(opener, size, screen, y);
}

} // namespace pet_placement
