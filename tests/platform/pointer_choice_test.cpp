// Under XWayland the X server's pointer stops where it last left an X
// window, while the shell reports the pointer everywhere but only as it
// moves: the pets must follow whichever saw the last move.
#include "platform/pointer_choice.h"

#include <gtest/gtest.h>

namespace {

using platform::PointerReport;

constexpr QPoint LEFT_A_PET(400, 300);
constexpr QPoint OVER_NATIVE(900, 700);

TEST(PointerChoice, FollowsWhicheverReadingSawTheLastMove)
{
    struct Look {
        QPoint window_system;
        std::optional<PointerReport> shell;
        QPoint believed;
    };
    struct Story {
        const char *name;
        std::vector<Look> looks;
    };
    const std::vector<Story> stories = {
        {"no shell reports: the window system's reading, always",
         {{LEFT_A_PET, std::nullopt, LEFT_A_PET}, {OVER_NATIVE, std::nullopt, OVER_NATIVE}}},
        {"over a native window the X reading is stale and the shell is right",
         {{LEFT_A_PET, PointerReport{OVER_NATIVE, 1}, OVER_NATIVE},
          {LEFT_A_PET, PointerReport{OVER_NATIVE, 1}, OVER_NATIVE}}},
        {"the pointer crossed a pet between two looks, then went on over a native window",
         {{QPoint(10, 10), PointerReport{QPoint(10, 10), 1}, QPoint(10, 10)},
          {LEFT_A_PET, PointerReport{OVER_NATIVE, 5}, OVER_NATIVE},
          {LEFT_A_PET, PointerReport{OVER_NATIVE, 5}, OVER_NATIVE}}},
        {"moving over X windows faster than the shell reports: the X reading is newer",
         {{QPoint(100, 100), PointerReport{QPoint(100, 100), 1}, QPoint(100, 100)},
          {QPoint(120, 100), PointerReport{QPoint(100, 100), 1}, QPoint(120, 100)},
          {QPoint(140, 100), PointerReport{QPoint(100, 100), 1}, QPoint(140, 100)}}},
        {"a shell that stopped reporting: its last word loses to the first X move",
         {{LEFT_A_PET, PointerReport{OVER_NATIVE, 3}, OVER_NATIVE},
          {QPoint(401, 300), PointerReport{OVER_NATIVE, 3}, QPoint(401, 300)},
          {QPoint(401, 300), PointerReport{OVER_NATIVE, 3}, QPoint(401, 300)}}},
        {"an X move, then a new report: the report is newer again",
         {{LEFT_A_PET, PointerReport{OVER_NATIVE, 3}, OVER_NATIVE},
          {QPoint(500, 300), PointerReport{OVER_NATIVE, 3}, QPoint(500, 300)},
          {QPoint(500, 300), PointerReport{QPoint(950, 720), 4}, QPoint(950, 720)}}},
        {"the shell goes quiet for good: the window system's reading",
         {{LEFT_A_PET, PointerReport{OVER_NATIVE, 3}, OVER_NATIVE}, {LEFT_A_PET, std::nullopt, LEFT_A_PET}}},
    };
    for (const Story &story : stories) {
        SCOPED_TRACE(story.name);
        platform::PointerChoice choice;
        for (std::size_t look = 0; look < story.looks.size(); ++look) {
            const Look &now = story.looks[look];
            EXPECT_EQ(choice.choose(now.window_system, now.shell), now.believed) << "look " << look;
        }
    }
}

} // namespace
