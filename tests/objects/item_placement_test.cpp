// Where a new item opens: beside its pet, wholly on the pet's screen, and
// clear of the items already put down.
#include "objects/item_placement.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const QRect SCREEN(0, 0, 1920, 1080);
const QSize BALL(48, 48);
const QSize BED(144, 144);

// A side is searched outward from a ten pixel gap: a pet ending at x 1096 puts the toy at 1106,
// and a 48 wide toy already there pushes the next one to 1106 + 48 + 10 = 1164. The right side is
// tried first, then the left, and if both are full the first spot on the right is used after all.
TEST(ItemPlacement, OpensBesideThePetWhollyOnItsScreenAndClearOfOtherItems)
{
    struct Case {
        const char *name;
        QRect pet;
        QSize size;
        // The height asked for, kept when it fits: 886 stands a 144 high bed on the pet's bottom
        // line at 1030, while -60 is brought down to the screen's top.
        int top;
        QRect screen;
        std::vector<QRect> taken;
        QPoint expected;
    };
    const QRect pet(1000, 934, 96, 96);
    // Its origin is not zero, so a limit taken from the width alone would fail: the right edge is
    // at 3200, and a bed at 3210 would pass it.
    const QRect right_screen(1920, 200, 1280, 1024);
    for (const Case &c : {
             // Taken items block by their columns alone. Those at y 982 start just below a toy
             // spanning 934 to 981, so a test for overlapping rectangles would miss them.
             Case{"nothing around: to the right", pet, BALL, 934, SCREEN, {}, {1106, 934}},
             Case{"a bed at the right edge: to the left", {1784, 934, 96, 96}, BED, 886, SCREEN, {}, {1630, 886}},
             Case{"a toy already there: past it", pet, BALL, 934, SCREEN, {{1106, 982, 48, 48}}, {1164, 934}},
             Case{"a row of items: past them all",
                  pet,
                  BALL,
                  934,
                  SCREEN,
                  {{1164, 982, 48, 48}, {1106, 886, 144, 144}},
                  {1260, 934}},
             Case{"an item high above in the same column still counts: the toy falls",
                  pet,
                  BALL,
                  934,
                  SCREEN,
                  {{1106, 100, 48, 48}},
                  {1164, 934}},
             Case{"an item elsewhere is no hindrance", pet, BALL, 934, SCREEN, {{1500, 982, 48, 48}}, {1106, 934}},
             Case{"no room left on the right: the left side fills outward",
                  {1750, 934, 96, 96},
                  BALL,
                  934,
                  SCREEN,
                  {{1856, 982, 48, 48}, {1692, 982, 48, 48}},
                  {1634, 934}},
             Case{"both sides full: next to the pet all the same",
                  {10, 934, 96, 96},
                  BED,
                  886,
                  QRect(0, 0, 300, 1080),
                  {{116, 886, 144, 144}},
                  {116, 886}},
             Case{"a screen narrower than the item: at its left edge",
                  {0, 0, 96, 96},
                  BED,
                  0,
                  QRect(0, 0, 100, 400),
                  {},
                  {0, 0}},
             Case{"a pet held above the top: the toy opens inside", pet, BALL, -60, SCREEN, {}, {1106, 0}},
             Case{"on a second screen lower down, at its right edge",
                  {3104, 1078, 96, 96},
                  BED,
                  1030,
                  right_screen,
                  {},
                  {2950, 1030}},
         }) {
        EXPECT_EQ(item_placement::beside(c.pet, c.size, c.top, c.screen, c.taken), c.expected) << c.name;
    }
}

} // namespace
