// Which floating windows make room for a fullscreen window: the screens it
// covers, the windows on them, the switch, and what the user holds.
#include "environment/fullscreen_room.h"

#include <gtest/gtest.h>

namespace {

// The screens share the border at x 1920 and differ in height, so a window can be placed on
// exactly one of them or across both.
const QRect LEFT(0, 0, 1920, 1080);
const QRect RIGHT(1920, 0, 1280, 1024);
// A pet's window on each screen, and one half over the border whose middle
// lies on the right screen.
const QRect PET_LEFT(800, 934, 96, 96);
const QRect PET_RIGHT(2400, 878, 96, 96);
// Its middle is at x 1880 + 48 = 1928, just past the border at 1920, so only a fullscreen window
// on the right screen hides it.
const QRect PET_ON_BORDER(1880, 900, 96, 96);
const QRect PET_OFF_EVERY_SCREEN(5000, 5000, 96, 96);

TEST(FullscreenRoom, HidesWhatLiesOnAScreenWhoseActiveWindowFillsIt)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        std::vector<QRect> fullscreen;
        bool enabled;
        bool held;
        // Several pets can be asked about in one row, because the room is built once from the
        // screens and windows and then answers for each rectangle.
        std::vector<std::pair<QRect, bool>> hidden; // window, hides
    };
    // A window need not match the screen exactly: 1920 by 1040 still fills the left one, while 900
    // by 1080 does not. A fullscreen rectangle counts only through a screen in the list, so with
    // RIGHT unplugged even the pet lying inside that rectangle stays.
    const std::vector<Row> rows = {
        {"no fullscreen window", {LEFT, RIGHT}, {}, true, false, {{PET_LEFT, false}, {PET_RIGHT, false}}},
        {"fullscreen on the left screen",
         {LEFT, RIGHT},
         {LEFT},
         true,
         false,
         {{PET_LEFT, true}, {PET_RIGHT, false}, {PET_ON_BORDER, false}}},
        {"fullscreen on the right screen",
         {LEFT, RIGHT},
         {RIGHT},
         true,
         false,
         {{PET_LEFT, false}, {PET_RIGHT, true}, {PET_ON_BORDER, true}}},
        {"one window spread over both screens",
         {LEFT, RIGHT},
         {LEFT.united(RIGHT)},
         true,
         false,
         {{PET_LEFT, true}, {PET_RIGHT, true}}},
        {"fullscreen but for a panel's strip",
         {LEFT, RIGHT},
         {LEFT.adjusted(0, 0, 0, -40)},
         true,
         false,
         {{PET_LEFT, true}}},
        {"a large window that is not fullscreen-sized",
         {LEFT, RIGHT},
         {QRect(0, 0, 900, 1080)},
         true,
         false,
         {{PET_LEFT, false}}},
        {"fullscreen on a screen unplugged since",
         {LEFT},
         {RIGHT},
         true,
         false,
         {{PET_LEFT, false}, {PET_RIGHT, false}}},
        {"a pet off every screen", {LEFT, RIGHT}, {LEFT, RIGHT}, true, false, {{PET_OFF_EVERY_SCREEN, false}}},
        {"no screens at all", {}, {LEFT}, true, false, {{PET_LEFT, false}}},
        {"the switch off", {LEFT, RIGHT}, {LEFT, RIGHT}, false, false, {{PET_LEFT, false}, {PET_RIGHT, false}}},
        {"a pet the user holds", {LEFT, RIGHT}, {LEFT}, true, true, {{PET_LEFT, false}}},
    };
    for (const Row &row : rows) {
        // The switch is fixed when the room is built, whereas being held is passed with each
        // question, since it belongs to one window and not to the screens.
        const FullscreenRoom room(row.screens, row.fullscreen, row.enabled);
        for (const auto &[window, hides] : row.hidden)
            EXPECT_EQ(room.hides(window, row.held), hides)
                << row.name << ", window at " << window.x() << "," << window.y();
    }
}

} // namespace
