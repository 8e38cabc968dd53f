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
        window.title = QStringLiteral("A text editor with a long window title");
        return {QStringLiteral("window_top"), x, y, width, 10, window};
    }
};

TEST_F(WalkingTest, WanderTargetsKeepAMarginOnTheChosenScreen)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        int pet_x;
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
        pet->geometry.moveLeft(row.pet_x);
        random.fractions = row.fractions;
        random.wholes = row.wholes;
        engine->start_wandering();
        EXPECT_EQ(random.last_range, row.target_range);
        EXPECT_EQ(engine->target_x, row.target_range.first);
        EXPECT_EQ(engine->current_activity, "walk");
        EXPECT_FALSE(engine->target_y.has_value());
    }
}

TEST_F(WalkingTest, WanderOnAScreenTooNarrowForItsMarginsAimsAtTheMiddle)
{
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 250, 1080)};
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
        int ticks; // the steps, and the arrival on the tick after the last of them
    };
    for (const Row &row : {Row{1500, false, 1496, 497}, Row{600, true, 604, 397}}) {
        SCOPED_TRACE(row.target);
        pet->geometry.moveTo(1000, 934);
        random.wholes = {row.target};
        engine->start_wandering();
        EXPECT_EQ(engine->activity_duration, std::abs(row.target - 1000) * 50 + 1000);

        engine->update();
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

TEST_F(WalkingTest, JumpTargetsAPointOnTheSurfaceWithTimeForTheDistance)
{
    random.wholes = {180};
    engine->jump_to_surface(window_top(1020, 500, 400));
    EXPECT_EQ(random.last_range, (std::pair<int, int>{20, 360}));
    EXPECT_EQ(engine->target_x, 1200);
    EXPECT_EQ(engine->target_y, 500);
    EXPECT_EQ(engine->activity_duration, 25393); // 477.87 pixels away
    EXPECT_EQ(engine->current_activity, "walk");

    engine->jump_to_surface(window_top(300, 500, 50));
    EXPECT_EQ(random.last_range, (std::pair<int, int>{20, 21}));
}

TEST_F(WalkingTest, JumpIgnoresTheGround)
{
    engine->jump_to_surface({QStringLiteral("ground"), 0, 1020, 1920, 60, std::nullopt});
    EXPECT_FALSE(engine->current_activity.has_value());
    EXPECT_FALSE(engine->target_x.has_value());
}

TEST_F(WalkingTest, JumpWithinTenPixelsArrivesExactly)
{
    random.wholes = {20};
    engine->jump_to_surface(window_top(985, 926, 400)); // target (1005, 926)
    engine->update();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1005, 926));
    EXPECT_FALSE(engine->target_x.has_value());
    EXPECT_FALSE(engine->target_y.has_value());
    EXPECT_EQ(engine->state, "idle");
}

TEST_F(WalkingTest, JumpFarAboveBobsOverTheGroundAndTimesOutKeepingItsTargets)
{
    // On a second screen, where no ground surface band holds the pet up.
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    make_engine("black_cat", QRect(2500, 934, 96, 96));
    random.wholes = {20};
    engine->jump_to_surface(window_top(2530, 534, 400)); // 400 above, 50 to the right
    int highest_bottom = 1030;
    int lowest_bottom = 0;
    const int ticks = tick_until(
        [&] {
            if (engine->activity_timer > 0) {
                highest_bottom = std::min(highest_bottom, pet->geometry.y() + 96);
                lowest_bottom = std::max(lowest_bottom, pet->geometry.y() + 96);
            }
            return !engine->current_activity;
        },
        2000);
    EXPECT_LT(ticks, 2000);
    EXPECT_EQ(highest_bottom, 1030 - 12);
    EXPECT_EQ(lowest_bottom, 1030 - 3);
    EXPECT_EQ(pet->geometry.x(), 2545); // under the target but for the dead zone
    EXPECT_EQ(engine->target_x, 2550);
    EXPECT_EQ(engine->target_y, 534);
    EXPECT_EQ(engine->state, "idle");

    // The next wander heads for the new x and the old surface's y at once.
    random.wholes = {2100};
    engine->start_wandering();
    engine->update();
    EXPECT_EQ(pet->geometry.x(), 2544);
    EXPECT_EQ(engine->target_y, 534);
}

TEST_F(WalkingTest, CloseSideTargetTakesSideStepsOnlyOutsideTheDeadZone)
{
    engine->start_activity("walk", 10000);
    engine->target_x = 1008;
    engine->target_y = 900;
    std::vector<QPoint> path;
    for (int i = 0; i < 6; ++i) {
        engine->update_walking_activity();
        path.push_back(pet->geometry.topLeft());
    }
    EXPECT_EQ(path,
              (std::vector<QPoint>{{1001, 931}, {1002, 928}, {1003, 925}, {1003, 922}, {1003, 919}, {1003, 916}}));
}

TEST_F(WalkingTest, WalkWithoutTargetPlaysInPlaceUntilItsTime)
{
    engine->start_activity("walk", 100);
    engine->update();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1000, 934));
    engine->update();
    EXPECT_FALSE(engine->current_activity.has_value());
}

TEST_F(WalkingTest, DiagnosticLines)
{
    config::DEBUG_MODE = true;
    random.wholes = {1500, 180};
    testing::internal::CaptureStdout();
    engine->start_wandering();
    engine->jump_to_surface(window_top(1020, 500, 400));
    engine->target_x = 1000;
    engine->target_y = 934;
    engine->update_walking_activity();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "🚶 Starting to walk to x=1500 (duration: 26000ms)\n"
                                                      "🐱 Cat jumping to: A text editor with a long wind\n"
                                                      "✅ Reached surface!\n");
}

} // namespace
