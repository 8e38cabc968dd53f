/*
 * Drives the walking part of the behaviour engine in a scripted world and checks where a walk or a
 * leap aims, how long it takes and what state it leaves behind. Tests that depend on chance queue
 * their draws in the order the engine takes them, then start a wander or a leap. The target can be
 * read from the engine at once, while the pet itself moves as ticks run.
 */
#include "engine_fixture.h"

namespace {

class WalkingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        make_engine("black_cat");
    }

    Surface window_top(int x, int y, int width)
    {
        WindowInfo window;
        // Longer than 30 characters on purpose: the expected output in DiagnosticLines has it cut
        // after "wind".
        window.title = QStringLiteral("A text editor with a long window title");
        return {QStringLiteral("window_top"), x, y, width, 10, window};
    }
};

// A target is the pet's left edge, so its width of 96 comes off the right side along with the
// margin of 100: 1920 - 96 - 100 = 1724 on the first screen, 3200 - 96 - 100 = 3004 on the second.
TEST_F(WalkingTest, WanderTargetsKeepAMarginOnTheChosenScreen)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        int pet_x;
        // A fraction below 0.3 makes the engine draw a screen: 0.29 does, 0.3 stays. The draw may
        // name the screen the pet is already on.
        std::deque<double> fractions;
        std::deque<int> wholes; // the screen draw, if any, then the target
        std::pair<int, int> target_range;
    };
    const QRect primary(0, 0, 1920, 1080);
    const QRect second(1920, 0, 1280, 1024);
    const std::vector<Row> rows = {
        {"one screen", {primary}, 1000, {}, {}, {100, 1724}},
        {"two screens, staying", {primary, second}, 1000, {0.3}, {}, {100, 1724}},
        {"two screens, drawn", {primary, second}, 1000, {0.29}, {1}, {2020, 3004}},
        {"two screens, drawn is the current", {primary, second}, 2500, {0.1}, {1}, {2020, 3004}},
        {"standing on the second", {primary, second}, 2500, {0.3}, {}, {2020, 3004}},
        {"on no screen wanders on screen 0", {primary, second}, 5000, {0.5}, {}, {100, 1724}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        desktop.screens = row.screens;
        look();
        pet->geometry.moveLeft(row.pet_x);
        random.fractions = row.fractions;
        random.wholes = row.wholes;
        engine->start_wandering();
        EXPECT_EQ(random.last_range, row.target_range);
        // No row queues a target, so the low end of the range is expected.
        EXPECT_EQ(engine->target_x, row.target_range.first);
        EXPECT_EQ(engine->current_activity, "walk");
        EXPECT_FALSE(engine->target_y.has_value());
    }
}

// With margins the range would run from 2020 down to 1920 + 250 - 96 - 100 = 1974, which is empty,
// so the pet is centred at 1997 instead.
TEST_F(WalkingTest, WanderOnAScreenTooNarrowForItsMarginsAimsAtTheMiddle)
{
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 250, 1080)};
    look();
    pet->geometry.moveLeft(2000);
    random.fractions = {0.5}; // stays on the narrow screen
    const int draws = random.whole_calls;
    engine->start_wandering();
    EXPECT_EQ(random.whole_calls, draws); // nothing drawn from an empty range
    EXPECT_EQ(engine->target_x, 1920 + (250 - 96) / 2);
    EXPECT_EQ(engine->current_activity, "walk");
}

TEST_F(WalkingTest, WanderWalksOnePixelPerTickAndArrivesLongBeforeItsTime)
{
    struct Row {
        int target;
        bool flipped;
        int end_x;
        // A walk ends once the pet is within 4 pixels. From 1000 to 1500 it takes 496 steps to
        // reach 1496, and tick 497 ends the walk.
        int ticks; // the steps, and the arrival on the tick after the last of them
    };
    for (const Row &row : {Row{1500, false, 1496, 497}, Row{600, true, 604, 397}}) {
        SCOPED_TRACE(row.target);
        // Both rows must start from 1000, as the walk before left the pet elsewhere and the
        // duration grows with the distance.
        pet->geometry.moveTo(1000, 934);
        random.wholes = {row.target};
        engine->start_wandering();
        EXPECT_EQ(engine->activity_duration, std::abs(row.target - 1000) * 50 + 1000);

        tick();
        EXPECT_EQ(pet->geometry.x(), row.target > 1000 ? 1001 : 999);
        EXPECT_EQ(sprite().flipped, row.flipped);
        EXPECT_EQ(sprite().current_animation, "run");

        const int ticks = tick_until([&] { return !engine->current_activity; }, 1000);
        EXPECT_EQ(ticks + 1, row.ticks);
        EXPECT_EQ(pet->geometry.topLeft(), QPoint(row.end_x, 934));
        EXPECT_EQ(engine->state, "idle");
        EXPECT_FALSE(engine->target_x.has_value());
        EXPECT_EQ(sprite().current_animation, "idle");
    }
}

// The drawn offset places the middle of the pet, kept 20 pixels from either end of the edge, hence
// the 48 taken off. At 8 pixels a tick 551 pixels would need 69 ticks, but a leap is capped at 60.
TEST_F(WalkingTest, ALeapAimsTheFootAtThEdgeAndTheBottomOnItsLine)
{
    random.wholes = {180};
    engine->jump_to_surface(window_top(1020, 500, 400));
    EXPECT_EQ(random.last_range, (std::pair<int, int>{20, 380}));
    EXPECT_EQ(engine->target_x, 1020 + 180 - 48);
    EXPECT_EQ(engine->target_y, 500 - 96);
    EXPECT_EQ(engine->activity_duration, 60 * 50 + 1000) << "551 pixels: the longest leap";
    EXPECT_EQ(engine->current_activity, "walk");
    EXPECT_EQ(sprite().current_animation, "jump");

    engine->jump_to_surface(window_top(300, 500, 50));
    EXPECT_EQ(random.last_range, (std::pair<int, int>{20, 30}));
}

TEST_F(WalkingTest, JumpIgnoresTheGround)
{
    engine->jump_to_surface({QStringLiteral("ground"), 0, 1020, 1920, 60, std::nullopt});
    EXPECT_FALSE(engine->current_activity.has_value());
    EXPECT_FALSE(engine->target_x.has_value());
}

TEST_F(WalkingTest, ALeapArcsAboveItsWayAndLandsOnTheWindowsTopEdge)
{
    fakes::FakeWindowLister lister;
    lister.windows = {{7, true, QRect(1100, 700, 400, 300), QStringLiteral("Notes")}};
    // SetUp looked before this window existed, so the world must be built again for it to become a
    // surface.
    look();
    random.wholes = {100}; // the foot lands at x 1200
    engine->jump_to_surface(world.environment.surfaces.at(1));
    int highest = pet->geometry.y();
    const int ticks = tick_until(
        [&] {
            // The condition runs before each tick and once after the last, so no position of the
            // arc is missed.
            highest = std::min(highest, pet->geometry.y());
            return !engine->current_activity;
        },
        100);
    EXPECT_EQ(ticks, 46) << "hypot(152, 330) = 363 pixels at 8 a tick";
    EXPECT_LT(highest, 700 - 96 - 30) << "the arc rises above the window's top and comes down onto it";
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1152, 604));
    EXPECT_FALSE(engine->target_x.has_value());
    EXPECT_FALSE(engine->target_y.has_value());
    EXPECT_EQ(engine->state, "idle");
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(pet->geometry.bottom() + 1, 700) << "it stands on the edge";
    EXPECT_TRUE(engine->is_on_ground());
}

// The wander has to drop the leap's height and arc, or the first tick would lift the pet off y
// 934.
TEST_F(WalkingTest, AWanderAfterALeapStaysOnTheGround)
{
    random.wholes = {20, 1500};
    engine->jump_to_surface(window_top(985, 600, 400));
    engine->start_wandering();
    EXPECT_EQ(engine->target_x, 1500);
    EXPECT_FALSE(engine->target_y.has_value());
    EXPECT_FALSE(engine->leap.has_value());
    tick();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1001, 934));
}

TEST_F(WalkingTest, WalkWithoutTargetPlaysInPlaceUntilItsTime)
{
    engine->start_activity("walk", 100);
    tick();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1000, 934));
    tick();
    EXPECT_FALSE(engine->current_activity.has_value());
}

TEST_F(WalkingTest, DiagnosticLines)
{
    config::DEBUG_MODE = true;
    random.wholes = {1500, 180};
    testing::internal::CaptureStdout();
    engine->start_wandering();
    engine->jump_to_surface(window_top(1020, 500, 400));
    // Calls the walking step directly until the landing clears the leap, leaving out the rest of a
    // full update.
    while (engine->leap)
        engine->update_walking_activity();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "🚶 Starting to walk to x=1500 (duration: 26000ms)\n"
                                                      "🐱 Cat jumping to: A text editor with a long wind\n"
                                                      "✅ Reached surface!\n");
}

} // namespace
