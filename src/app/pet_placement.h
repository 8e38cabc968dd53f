// Where a pet opens beside another: pets opened together spread out along
// the ground instead of starting on one spot.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace pet_placement {

// The top-left of a pet of the given side opened beside `opener`, level with
// its feet, on the opener's screen: the nearest spot on either side, the
// right one first, that lies on the screen and overlaps none of the `taken`
// windows. Where every such spot is taken, the nearest of those the taken
// windows cover least; where none lies on the screen, beside the opener on
// the side with room.
QPoint spot_beside(const QRect &opener, int size, const QRect &screen, const std::vector<QRect> &taken);

} // namespace pet_placement
