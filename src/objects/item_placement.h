// Where a new toy or bed opens beside the pet that puts it down: wholly on
// the pet's screen and clear of the items already lying there.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace item_placement {

// The gap left between the pet and its item, and between two items.
constexpr int ITEM_GAP = 10;

// The top-left corner for an item of `size` whose top lies at `top`: to the
// right of `pet`, past the items in `taken` that stand in the way, else in
// the same way to its left, always inside `screen`. Items count as in the
// way by their horizontal extent alone, since a toy falls to the ground
// below wherever it opens. Where no free place is left on either side, the
// item opens next to the pet all the same, on the side with room.
QPoint beside(const QRect &pet, const QSize &size, int top, const QRect &screen, const std::vector<QRect> &taken);

} // namespace item_placement
