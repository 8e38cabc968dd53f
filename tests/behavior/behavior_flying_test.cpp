/*
 * Drives a bird through whole flights and checks where it aims, how it moves per step, when it
 * stops and what it then stands on. A flight starts at a random target, at a perch, or by gliding
 * to the nearest hold, and update_flying() carries it on until the bird is within ten pixels or
 * its time is up. What holds the bird at the end decides its pose: standing on the ground or a
 * window edge, beating its wings in mid-air. Windows come from a fake list, and look() must run
 * after a change to it before the engine can react.
 */
#include "engine_fixture.h"

namespace {

// Answers every whole-number draw with the low end and keeps the ranges asked.
class RangeRecorder final : public platform::RandomSource {
public:
    // Handing itself to the seam is what makes the engine's draws arrive here; the engine is not
    // told of the recorder.
    RangeRecorder() : guard_(*this) {}
    double fraction() override { return fractions.empty() ? 0.99 : take_fraction(); }
    int between(int low, int high) override
    {
        ranges.emplace_back(low, high);
        // The low end makes the targets follow from the recorded ranges, so a test can check both.
        return low;
    }

    std::deque<double> fractions;
    std::vector<std::pair<int, int>> ranges;

private:
    double take_fraction()
    {
        const double value = fractions.front();
        fractions.pop_front();
        return value;
    }
    // Declared last, so it is built after the two containers and destroyed before them: the seam
    // does not refer to a recorder whose containers are already gone.
    platform::ScopedSeam<platform::RandomSource> guard_;
};

class FlyingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Replaces whatever the base set up with a crow in mid-air, its feet at 564, above the
        // ground line at 1030.
        make_engine("crow", QRect(500, 500, 64, 64));
    }

    void fly_to(int x, int y)
    {
        // With no window and no position name in the perch, the engine aims the bird's top-left
        // corner at exactly (x, y).
        Perch perch;
        perch.type = QStringLiteral("corner");
        perch.x = x;
        perch.y = y;
        engine->fly_to_perch(perch);
    }
};

TEST_F(FlyingTest, RandomFlightTargetsOneOfThreeBandsOfTheScreen)
{
    struct Row {
        double band_draw;
        std::pair<int, int> y_range;
    };
    // On a screen 1080 high the bands meet at the thirds, 360 and 720, and stay 50 from the top
    // and 100 from the bottom. The first two take 0.4 and 0.3 of the draws; 0.7 and above go to
    // the lowest.
    const std::vector<Row> rows = {
        {0.0, {50, 360}}, {0.3999, {50, 360}}, {0.4, {360, 720}}, {0.6999, {360, 720}}, {0.7, {720, 980}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.band_draw);
        // A new recorder for each row starts with no ranges, so the comparison sees one flight.
        RangeRecorder recorder;
        recorder.fractions = {row.band_draw};
        engine->start_flying();
        // The list also fixes the order of the draws: height first, then the side position, whose
        // range 50 to 1820 is the same for all bands.
        EXPECT_EQ(recorder.ranges, (std::vector<std::pair<int, int>>{row.y_range, {50, 1820}}));
        EXPECT_EQ(engine->target_y, row.y_range.first);
        EXPECT_EQ(engine->target_x, 50);
        EXPECT_TRUE(engine->is_flying);
        EXPECT_EQ(engine->state, "flying");
        EXPECT_EQ(sprite().current_animation, "fly");
    }
}

TEST_F(FlyingTest, BirdOnASmallScreenAimsAtTheMiddleOfEmptyRanges)
{
    // The margins are larger than this screen allows: two thirds of 200 is 133, but 200 less 100
    // is 100, so the range runs backwards.
    desktop.screens = {QRect(0, 0, 120, 200)};
    look();
    pet->geometry.moveTo(10, 10);
    RangeRecorder recorder;
    recorder.fractions = {0.9}; // the lower band: 133 to 100, empty
    engine->start_flying();
    // A range whose low end lies above its high end must not reach the random source, so the
    // middle is taken without a draw.
    EXPECT_TRUE(recorder.ranges.empty());
    EXPECT_EQ(engine->target_y, 117); // halfway, rounded towards the lower end
    EXPECT_EQ(engine->target_x, 35);  // 50 to 20, empty
    EXPECT_TRUE(engine->is_flying);
}

TEST_F(FlyingTest, FlightStepsFourPixelsAndLandsWithinTen)
{
    // 40 pixels to go: eight steps of four cover 32 and leave 8, which is within ten, so the ninth
    // call lands.
    fly_to(540, 500);
    for (int i = 0; i < 8; ++i)
        engine->update_flying();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(532, 500));
    EXPECT_TRUE(engine->is_flying);
    EXPECT_TRUE(sprite().flipped); // facing right in flight

    engine->update_flying(); // dx = 8
    EXPECT_FALSE(engine->is_flying);
    // The landing call makes no step, and a target without a window does not pull the bird in: it
    // stays 8 pixels short.
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(532, 500));
    EXPECT_EQ(engine->state, "idle");
    EXPECT_FALSE(engine->target_x.has_value());
    EXPECT_FALSE(engine->target_y.has_value());
    EXPECT_EQ(engine->flight_timer, 0);
}

TEST_F(FlyingTest, FlightEndsInMidAirOnThe101stTick)
{
    fly_to(1500, 500);
    for (int i = 0; i < 100; ++i)
        engine->update_flying();
    // After 100 calls the timer stands at 5000 and the flight goes on; the limit has to be passed,
    // not reached. The 101st call ends it without another step, so x stays at 500 + 400.
    EXPECT_TRUE(engine->is_flying);
    EXPECT_EQ(pet->geometry.x(), 900);

    engine->update_flying(); // flight_timer 5050
    EXPECT_FALSE(engine->is_flying);
    EXPECT_EQ(pet->geometry.x(), 900);

    // Nothing makes a bird fall: it hovers there until it decides again.
    tick();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(900, 500));
    EXPECT_EQ(sprite().current_animation, "fly");
}

TEST_F(FlyingTest, VerticalStepsCarryTheBob)
{
    struct Row {
        const char *name;
        int target_y;
        std::vector<int> steps;
    };
    // The bob runs +1, -1, -1, +1, +1, -1, -1 and is added to a step of four down or up: 4 + 1 is
    // 5, and -4 + 1 is -3. Both rows begin with +1, so the bob starts afresh with a flight.
    const std::vector<Row> rows = {
        {"descending", 900, {5, 3, 3, 5, 5, 3, 3}},
        {"climbing", 100, {-3, -5, -5, -3, -3, -5, -5}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        pet->geometry.moveTo(500, 500);
        fly_to(500, row.target_y);
        std::vector<int> steps;
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            const int before = pet->geometry.y();
            engine->update_flying();
            steps.push_back(pet->geometry.y() - before);
        }
        EXPECT_EQ(steps, row.steps);
        EXPECT_EQ(pet->geometry.x(), 500); // no side step in the dead zone
    }
}

TEST_F(FlyingTest, SmallDropAlongsideASideStepStillMovesDown)
{
    // The height is only 7 off, within the ten that count as arrived, but the side distance of 20
    // keeps the flight going. The step down is then 4 plus the bob of 1.
    fly_to(520, 507);
    engine->update_flying();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(504, 505));
}

TEST_F(FlyingTest, PerchPoseHoldsTheLastIdleFrame)
{
    pet->geometry.moveTo(500, 966); // on the ground
    // The target is the bird's own place, so the first update lands it.
    fly_to(500, 966);
    engine->update_flying();
    EXPECT_FALSE(engine->is_flying);
    EXPECT_EQ(sprite().current_animation, "idle");
    EXPECT_FALSE(sprite().animation_loop);
    EXPECT_EQ(sprite().current_frame, 3);
    // With looping off, a request for the next frame leaves the last one standing.
    sprite().next_frame();
    EXPECT_EQ(sprite().current_frame, 3);

    // An activity has to switch looping back on, or its animation would stop at its last frame as
    // the pose does.
    engine->start_activity("squawk", 2000);
    EXPECT_TRUE(sprite().animation_loop);
}

// The standing pose is for what holds a bird; in mid-air it stays on its wings.
TEST_F(FlyingTest, AFlightEndsStandingOnlyWhereSomethingHoldsTheBird)
{
    const QRect WINDOW(400, 300, 800, 600); // top edge at 300
    struct Row {
        const char *name;
        QPoint start;
        QPoint target;
        // When set, the target is left empty and the flight goes to the window's first perch
        // instead.
        bool to_the_windows_perch;
        bool held;
    };
    // A bird 64 high stands on the top edge with its own top at 236, since 236 + 64 is 300. At 500
    // its feet are at 564, between the window's edges, where no line carries it. From 500 to 1500
    // is too far for the time limit, so that flight stops on the way.
    const std::vector<Row> rows = {
        {"five seconds up, in mid-air", {500, 100}, {1500, 100}, false, false},
        {"arrived at a point in mid-air", {500, 100}, {540, 100}, false, false},
        {"arrived at a point inside the window, on no line", {500, 500}, {540, 500}, false, false},
        {"arrived on the ground", {500, 966}, {540, 966}, false, true},
        {"arrived on the window's top edge", {500, 236}, {540, 236}, false, true},
        {"arrived at the window's corner", {420, 100}, {}, true, true},
    };
    fakes::FakeWindowLister lister;
    lister.windows = {{1, true, WINDOW, QStringLiteral("Editor")}};
    look();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        pet->geometry.moveTo(row.start);
        if (row.to_the_windows_perch)
            engine->fly_to_perch(world.environment.perches[0]);
        else
            fly_to(row.target.x(), row.target.y());
        // The bound keeps a flight that does not end from hanging the test; the time limit ends
        // one after 101 calls at the latest.
        for (int i = 0; i < 200 && engine->is_flying; ++i)
            engine->update_flying();
        ASSERT_FALSE(engine->is_flying);
        EXPECT_EQ(engine->state, "idle");
        EXPECT_EQ(engine->is_held(), row.held);
        EXPECT_EQ(sprite().current_animation, row.held ? "idle" : "fly");
        EXPECT_EQ(sprite().animation_loop, !row.held) << "standing holds a frame; wings beat on";
    }
}

// A bird on its wings decides, as every bird, after a second: where nothing
// holds it, it glides to the nearer of the line below it and the perches.
TEST_F(FlyingTest, AHoveringBirdGlidesToTheNearestHoldAtItsDecision)
{
    struct Row {
        const char *name;
        std::vector<QRect> windows;
        QPoint rest;
        std::uintptr_t perched_on; // 0: the ground
    };
    // The expected rest is the line less 64: 700 gives 636 and 350 gives 286. In the third row the
    // corner is about 100 pixels away and the ground 666, so the corner wins. In the last row the
    // window ends at x = -10, and its perches do not count.
    const std::vector<Row> rows = {
        {"nothing around: straight down to the ground", {}, {500, 966}, 0},
        {"a window below: onto its top edge", {QRect(300, 700, 600, 300)}, {500, 636}, 1},
        {"a window's corner nearer than the ground below", {QRect(600, 350, 400, 300)}, {600, 286}, 1},
        {"perches beyond the screen's left edge, out of reach: the ground",
         {QRect(-300, 300, 290, 300)},
         {500, 966},
         0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fakes::FakeWindowLister lister;
        for (const QRect &rect : row.windows)
            lister.windows.push_back({1, true, rect, QStringLiteral("Editor")});
        make_engine("crow", QRect(500, 300, 64, 64));
        look();
        random.fallback_fraction = 0.5;                  // no decision takes off at random
        engine->current_mood = QStringLiteral("sleepy"); // and one held starts nothing
        // Ending a flight here leaves the bird hovering with its wings beating, which is the state
        // under test.
        engine->stop_flying();                           // in mid-air
        ASSERT_EQ(sprite().current_animation, "fly");
        // Both parts are needed: the bird is not flying at the start either, but then nothing
        // holds it yet.
        const int ticks = tick_until([&] { return !engine->is_flying && engine->is_held(); }, 2000);
        // A bird's decision comes after 1000 ms, 20 ticks of 50, so a glide begun at once would
        // finish too early only if it were short; the count guards the wait.
        EXPECT_GE(ticks, 20) << "hovers until its decision";
        EXPECT_EQ(pet->geometry.topLeft(), row.rest);
        // An empty perched_on means that no window carries the bird, and reads as 0 for the
        // ground.
        EXPECT_EQ(engine->perched_on ? engine->perched_on->hwnd : 0, row.perched_on);
        EXPECT_EQ(sprite().current_animation, "idle");
    }
}

// Let go by the user, a bird goes at once to what holds it; a held one and
// a cat stay as they are.
TEST_F(FlyingTest, ABirdLetGoInTheAirGlidesAtOnceToTheNearestHold)
{
    fakes::FakeWindowLister lister;
    lister.windows = {{1, true, QRect(600, 350, 400, 300), QStringLiteral("Editor")}};
    // Above and left of the top-left corner, let go right after it opened:
    // it knows the window from the start.
    make_engine("crow", QRect(500, 260, 64, 64));
    random.fallback_fraction = 0.5;                  // no decision takes off at random
    engine->current_mood = QStringLiteral("sleepy"); // and one held starts nothing
    engine->let_go();
    ASSERT_TRUE(engine->is_flying) << "no wait for its next decision";
    const int ticks = tick_until([&] { return !engine->is_flying; }, 200);
    // Fewer ticks than the bound mean that the flight ended by itself and the wait was not cut
    // off.
    EXPECT_LT(ticks, 200);
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(600, 286)) << "feet on the corner";
    EXPECT_EQ(engine->perched_on ? engine->perched_on->hwnd : 0, 1u);

    // The bird now sits on the corner, so the same call finds it held and has nothing to do.
    engine->let_go();
    EXPECT_FALSE(engine->is_flying) << "a perched bird stays";

    make_engine("mochi", QRect(500, 260, 96, 96));
    engine->let_go();
    EXPECT_FALSE(engine->is_flying) << "a cat falls by gravity instead";
}

TEST_F(FlyingTest, PerchFlightGoesToThePerchCorner)
{
    desktop.screens = {QRect(0, 0, 1920, 1080)};
    fakes::FakeWindowLister lister;
    lister.windows = {{1, true, QRect(100, 200, 800, 600), QStringLiteral("Editor")}};
    look();
    engine->fly_to_perch(world.environment.perches[1]); // top-right
    // The perch is the corner at 900, but a bird placed there would stand beside the window;
    // moving it left by its width keeps all of it on the edge.
    EXPECT_EQ(engine->target_x, 900 - 64) << "within the window's width";
    EXPECT_EQ(engine->target_y, 200 - 64) << "the feet on its top edge";
    engine->fly_to_perch(world.environment.perches[0]); // top-left
    EXPECT_EQ(engine->target_x, 100);
    EXPECT_EQ(engine->target_y, 136);
    // The shift by the bird's size belongs to the two top corners; a perch on a side edge is used
    // as it stands.
    engine->fly_to_perch(world.environment.perches[2]); // the left edge: as listed
    EXPECT_EQ(engine->target_x, 100);
    EXPECT_EQ(engine->target_y, 400);
}

TEST_F(FlyingTest, ABirdArrivingAtAWindowsPerchSettlesWithItsFeetOnTheEdge)
{
    desktop.screens = {QRect(0, 0, 1920, 1080)};
    fakes::FakeWindowLister lister;
    lister.windows = {{1, true, QRect(400, 300, 800, 600), QStringLiteral("Editor")}};
    look();
    const QPoint top_left_spot(400, 236);
    // Starts from which the flight comes within ten pixels of the spot while
    // still some pixels off: above, below, beside it.
    const std::vector<QPoint> starts = {{408, 500}, {400, 100}, {692, 244}, {100, 228}, {492, 36}};
    // The steps are four pixels and stop within ten, so these flights end beside the spot. From
    // (408, 500) the side distance of 8 is too small for a side step, and the bird would come to
    // rest 8 pixels to the right if the landing did not set it on the spot.
    for (const QPoint &start : starts) {
        SCOPED_TRACE(testing::Message() << start.x() << "," << start.y());
        pet->geometry.moveTo(start);
        engine->fly_to_perch(world.environment.perches[0]);
        for (int i = 0; i < 200 && engine->is_flying; ++i)
            engine->update_flying();
        EXPECT_FALSE(engine->is_flying);
        EXPECT_EQ(pet->geometry.topLeft(), top_left_spot);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the added 1.
        EXPECT_EQ(pet->geometry.bottom() + 1, 300) << "the feet on the window's top edge";
    }
}

TEST_F(FlyingTest, APerchedBirdTakesOffWhenItsWindowMovesOrCloses)
{
    desktop.screens = {QRect(0, 0, 1920, 1080)};
    fakes::FakeWindowLister lister;
    for (const char *change : {"moves", "closes"}) {
        SCOPED_TRACE(change);
        lister.windows = {{1, true, QRect(400, 300, 800, 600), QStringLiteral("Editor")}};
        look();
        engine->fly_to_perch(world.environment.perches[0]);
        for (int i = 0; i < 200 && engine->is_flying; ++i)
            engine->update_flying();
        ASSERT_LT((pet->geometry.topLeft() - QPoint(400, 236)).manhattanLength(), 20) << "arrived";
        // Further updates at rest are where a perched bird checks its window; with no change it
        // has to stay.
        for (int i = 0; i < 10; ++i)
            engine->update_flying();
        EXPECT_FALSE(engine->is_flying) << "sits still while the window stays";

        // The wrapper compares the text, where two plain char pointers would compare addresses.
        if (QLatin1String(change) == QLatin1String("moves"))
            lister.windows.front().rect.translate(0, 40);
        else
            lister.windows.clear();
        // The engine judges by the world's picture of the windows, so the look must come between
        // the change and the update.
        look();
        engine->update_flying();
        EXPECT_TRUE(engine->is_flying);
        // Ends the new flight, so that the next round starts with a bird that is not flying.
        engine->stop_flying();
    }
}

TEST(FlyingOnFoot, PetsThatCannotFlyDoNotTakeOff)
{
    fakes::FakeDesktop desktop;
    fakes::ScriptedRandom random;
    FakePet pet(QRect(1000, 934, 96, 96), *find_cat_type("black_cat"));
    World world;
    // Filled by hand, because this test builds its world without the fixture.
    world.screens = desktop.screens;
    BehaviorManager engine(pet, world);
    Perch perch;
    perch.x = 10;
    perch.y = 10;
    // Both ways into a flight are tried, and neither may leave a target behind: the pet would
    // otherwise have a goal without flying.
    engine.fly_to_perch(perch);
    engine.start_flying();
    EXPECT_FALSE(engine.is_flying);
    EXPECT_EQ(engine.state, "idle");
    EXPECT_FALSE(engine.target_x.has_value());
    EXPECT_FALSE(engine.target_y.has_value());
}

TEST_F(FlyingTest, DiagnosticLines)
{
    config::DEBUG_MODE = true;
    WindowInfo window;
    window.title = QStringLiteral("A window whose title runs on and on");
    // As a top-left perch it is raised by the bird's height, 564 - 64 = 500, which is why the
    // update below lands at once.
    Perch perch{QStringLiteral("corner"), 500, 564, window, QStringLiteral("top-left")}; // the bird is there
    random.fractions = {0.0};
    testing::internal::CaptureStdout();
    engine->start_flying();
    // Called while the first flight is still under way: the new target simply replaces the old
    // one.
    engine->fly_to_perch(perch);
    engine->update_flying();
    fly_to(500, 500);
    // The title is cut after 30 characters, and a perch without a window is reported as "Unknown".
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "🐦 Bird taking flight! Target: (50, 50)\n"
              "🐦 Bird flying to perch at (500, 500) on: A window whose title runs on a\n"
              "🐦 Bird perched!\n"
              "🐦 Bird flying to perch at (500, 500) on: Unknown\n");
}

} // namespace
