#include "item_placement.h"

#include "environment/desktop_extent.h"

#include <optional>

namespace item_placement {

namespace {

const QRect *first_in_the_way(int x, int width, const std::vector<QRect> &taken)
{
    for (const QRect &item : taken)
        if (x < item.x() + item.width() && item.x() < x + width)
            return &item;
    return nullptr;
}

// Steps outward from `start` past every item in the way, rightward or
// leftward, until the item fits or the screen ends.
std::optional<int> free_x(int start, int width, bool rightward, const QRect &screen,
                          const std::vector<QRect> &taken)
{
    int x = start;
    // Each step passes one more item, never the same one twice.
    for (size_t step = 0; step <= taken.size(); ++step) {
        if (x < screen.left() || x + width > screen.right() + 1)
            return std::nullopt;
        const QRect *blocking = first_in_the_way(x, width, taken);
        if (!blocking)
            return x;
        x = rightward ? blocking->right() + 1 + ITEM_GAP : blocking->left() - ITEM_GAP - width;
    }
    return std::nullopt;
}

} // namespace

QPoint beside(const QRect &pet, const QSize &size, int top, const QRect &screen, const std::vector<QRect> &taken)
{
    const int right_of_pet = pet.right() + 1 + ITEM_GAP;
    const int left_of_pet = pet.left() - ITEM_GAP - size.width();
    std::optional<int> x = free_x(right_of_pet, size.width(), true, screen, taken);
    if (!x)
        x = free_x(left_of_pet, size.width(), false, screen, taken);
    if (!x) {
        const bool room_right = right_of_pet + size.width() <= screen.right() + 1;
        x = room_right ? right_of_pet : left_of_pet;
    }
    return platform::kept_inside(QRect(QPoint(*x, top), size), screen);
}

} // namespace item_placement
