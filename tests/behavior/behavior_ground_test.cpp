/*
 * Puts a pet in the air, on an edge or in a walk, drives its engine step by step, and checks where
 * the pet ends and what the engine then holds. Screens are set before make_engine(), which builds
 * the pet and its engine anew for each table row; look() passes on windows that change afterwards.
 * Most tests call apply_gravity() and check_screen_bounds() directly to watch those steps alone,
 * while others run whole ticks. Places are top left corners, so expected heights are the ground
 * line or window top less the pet's own height.
 */
#include "engine_fixture.h"

namespace {

using GroundTest = EngineTest;

// The ground line lies at 1080 - 50 = 1030, so a 96-pixel pet rests at y 934, and the largest x
// that keeps it on the screen is 1920 - 96 = 1824.
const QRect PRIMARY(0, 0, 1920, 1080);

// The speed grows by half a pixel a tick and the pet moves by its whole part: 0.5 gives 0, 1.0 and
// 1.5 give 1, 2.0 and 2.5 give 2, 3.0 and 3.5 give 3.
TEST_F(GroundTest, DroppedPetFallsZeroOneOneTwoTwoThreeThreeAndLandsExactly)
{
    make_engine("black_cat", QRect(500, 0, 96, 96));
    std::vector<int> steps;
    for (int i = 0; i < 7; ++i) {
        const int before = pet->geometry.y();
        engine->apply_gravity();
        steps.push_back(pet->geometry.y() - before);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 1, 2, 2, 3, 3}));
    EXPECT_DOUBLE_EQ(pet->velocity, 3.5); // the fraction carries over

    // Landing sets the velocity to zero, which ends the loop; the limit keeps a pet that fails to
    // land from hanging the test.
    for (int i = 0; i < 200 && pet->velocity != 0.0; ++i)
        engine->apply_gravity();
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: 934 +
    // 96 = 1030.
    EXPECT_EQ(pet->geometry.bottom() + 1, 1030); // bottom edge on the ground line
    EXPECT_EQ(pet->velocity, 0.0);
    EXPECT_TRUE(engine->is_on_ground());
    // A further tick at rest must neither sink the pet nor start a new fall.
    engine->apply_gravity();
    EXPECT_EQ(pet->geometry.y(), 934);
}

// The ground line comes from the screens, not from the ground surface's
// band, whether the windows were listed or not.
TEST_F(GroundTest, OneGroundLineWithAndWithoutTheSurfaces)
{
    for (const bool surfaces_seen : {false, true}) {
        SCOPED_TRACE(surfaces_seen);
        // The pet starts 34 pixels above the ground line, so a stop at any higher edge would show
        // in the final check.
        make_engine("black_cat", QRect(500, 900, 96, 96)); // bottom 996
        // This has to follow make_engine(): the empty environment replaces the one the engine
        // would otherwise read its surfaces from.
        if (!surfaces_seen)
            world.environment = ScreenEnvironment();
        for (int i = 0; i < 100 && !engine->is_on_ground(); ++i)
            engine->apply_gravity();
        EXPECT_EQ(pet->geometry.bottom() + 1, 1030) << "no hovering in the ground surface's band";
    }
}

// A pet at rest sleeps through ticks and runs them together later; a
// window moved on every one of them would cost the window system a round
// trip each, for pictures nobody sees.
TEST_F(GroundTest, TicksRunTogetherMoveTheWindowOnceToWhereTheyLeftThePet)
{
    make_engine("black_cat", QRect(500, 0, 96, 96));
    // The twin has the same start and type and shares the world, so the two differ only in how
    // their ticks are delivered.
    FakePet twin(pet->geometry, pet->type);
    BehaviorManager twin_engine(twin, world);
    // With equal mood durations, a change of mood cannot set the two pets apart.
    twin_engine.mood_duration = engine->mood_duration;

    for (int i = 0; i < 30; ++i)
        tick();
    // One call stands for 30 ticks, and place and speed must come out as if each had run alone.
    twin_engine.update(world, 30);
    EXPECT_EQ(pet->moves, 29) << "falling, one tick at a time (the first falls 0 pixels)";
    EXPECT_EQ(twin.moves, 1);
    EXPECT_EQ(twin.geometry, pet->geometry);
    EXPECT_DOUBLE_EQ(twin.velocity, pet->velocity);

    for (int i = 0; i < 100; ++i)
        tick();
    // The count is taken after the landing, so the comparison covers just the one tick that
    // follows.
    const int moves = pet->moves;
    tick();
    EXPECT_EQ(pet->moves, moves) << "at rest on the ground, the window is left where it is";
}

// max_x is the edge just past the last pixel, as in 1920 + 1280 = 3200. A lone screen starting at
// x 100 still gives min_x 0, because zero is kept inside the span.
TEST_F(GroundTest, DesktopBoundsSpanEveryScreenAndAlwaysHoldZero)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        int min_x, max_x;
    };
    const std::vector<Row> rows = {
        {"one screen", {PRIMARY}, 0, 1920},
        {"two side by side", {PRIMARY, QRect(1920, 0, 1280, 1024)}, 0, 3200},
        {"one left of the primary", {PRIMARY, QRect(-1280, 0, 1280, 1024)}, -1280, 1920},
        {"a single screen at x 100", {QRect(100, 0, 1920, 1080)}, 0, 2020},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The bounds are read right after make_engine() with no tick between, so the screens must
        // be in place before it.
        desktop.screens = row.screens;
        make_engine("black_cat");
        EXPECT_EQ(engine->min_x, row.min_x);
        EXPECT_EQ(engine->max_x, row.max_x);
    }
}

// Where a pet ends one tick: the screen holding its foot (the middle of its
// lowest row) rules, with its ground line 50 pixels above its own bottom.
TEST_F(GroundTest, OneTickKeepsThePetOnTheScreenUnderItsFoot)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        QPoint start;
        QPoint end;
    };
    // The expected y is the screen's bottom - 50 - 96: 1024 gives 878, a screen from 200 to 1224
    // gives 1078, and one ending at 0 gives -146. In the last row the foot is at x -4, row 1029:
    // six rows below the shorter screen but only four columns from the taller one. The screen
    // above the foot still wins, so the pet is lifted to 878.
    const std::vector<Row> rows = {
        {"resting on the primary", {PRIMARY}, {1000, 934}, {1000, 934}},
        {"resting on a shorter second screen", {PRIMARY, QRect(1920, 0, 1280, 1024)}, {2000, 878}, {2000, 878}},
        {"resting on a second screen placed lower",
         {PRIMARY, QRect(1920, 200, 1280, 1024)},
         {2431, 1078},
         {2431, 1078}},
        {"stacked above and listed first: held at bottom -50",
         {QRect(0, -1080, 1920, 1080), PRIMARY},
         {500, -146},
         {500, -146}},
        {"dragged onto the lower of two stacked screens: it belongs there",
         {PRIMARY, QRect(0, 1080, 1920, 1080)},
         {500, 1500},
         {500, 1500}},
        {"below its screen's lowest place", {PRIMARY}, {500, 1000}, {500, 934}},
        {"above its screen's top", {PRIMARY}, {500, -200}, {500, 0}},
        {"past the left and the bottom at once", {PRIMARY}, {-50, 1500}, {0, 934}},
        {"past the right edge", {PRIMARY}, {1900, 934}, {1824, 934}},
        {"hanging below a shorter screen, a taller one a few pixels beside",
         {PRIMARY, QRect(-1280, 0, 1280, 1024)},
         {-52, 934},
         {-52, 878}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        desktop.screens = row.screens;
        make_engine("black_cat", QRect(row.start, QSize(96, 96)));
        // The first tick of a fall moves 0 pixels, so a changed place comes from a correction to
        // the screen, not from falling. That is why the pet at (500, 1500) stays in the air.
        engine->apply_gravity();
        engine->check_screen_bounds();
        EXPECT_EQ(pet->geometry.topLeft(), row.end);
    }
}

// Where a dropped pet comes to rest, also when the screens change under it.
TEST_F(GroundTest, ADroppedPetRestsOnTheGroundLineOfTheScreenUnderItsFootOrTheNearest)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        QPoint start;
        QPoint rest;
    };
    // Over the gap the foot is at x 1548, 549 pixels from the left screen's last column and 452
    // from the right screen, so the pet is brought to x 2000 and rests at 1000 - 50 - 96 = 854.
    const std::vector<Row> rows = {
        {"one screen", {PRIMARY}, {1000, 0}, {1000, 934}},
        {"second screen lower", {PRIMARY, QRect(1920, 200, 1280, 1024)}, {2431, 300}, {2431, 1174 - 96}},
        {"different heights", {PRIMARY, QRect(1920, 0, 1280, 1024)}, {2000, 100}, {2000, 878}},
        {"stacked: the lower screen", {PRIMARY, QRect(0, 1080, 1920, 1080)}, {500, 1500}, {500, 2110 - 96}},
        {"over a gap: the nearer screen",
         {QRect(0, 0, 1000, 1000), QRect(2000, 0, 1000, 1000)},
         {1500, 300},
         {2000, 854}},
        {"outside every screen, the second unplugged", {PRIMARY}, {2431, 1808}, {1824, 934}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        desktop.screens = row.screens;
        make_engine("black_cat", QRect(row.start, QSize(96, 96)));
        // There is no early exit, so the pet must also stay where it landed for the rest of the
        // 500 rounds.
        for (int i = 0; i < 500; ++i) {
            engine->apply_gravity();
            engine->check_screen_bounds();
        }
        EXPECT_EQ(pet->geometry.topLeft(), row.rest);
        EXPECT_TRUE(engine->is_on_ground());
    }
}

// A walk over the border of two screens of different heights ends on the
// ground of the screen it walked onto, whichever way it goes.
TEST_F(GroundTest, AWalkCrossesOntoTheGroundOfAScreenOfAnotherHeight)
{
    struct Row {
        const char *name;
        QPoint start;
        int target_x;
        int ground;
    };
    // Going right, the ground rises from 1030 to 974 and the pet has to be lifted; going left, it
    // drops by 56 pixels and the pet has to fall.
    const std::vector<Row> rows = {
        {"onto the shorter", {1800, 934}, 2100, 974},
        {"onto the taller", {2000, 878}, 1700, 1030},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        desktop.screens = {PRIMARY, QRect(1920, 0, 1280, 1024)};
        make_engine("black_cat", QRect(row.start, QSize(96, 96)));
        // The duration is far longer than the walk needs, so reaching the target ends it rather
        // than the time running out.
        engine->start_activity("walk", 1'000'000);
        engine->target_x = row.target_x;
        tick_until([&] { return !engine->current_activity; }, 1000);
        EXPECT_LT(std::abs(pet->geometry.x() - row.target_x), 5) << "arrived";
        // The end of the walk need not be the end of a fall, so both ground contact and zero
        // velocity are awaited before measuring.
        for (int i = 0; i < 100 && !(engine->is_on_ground() && pet->velocity == 0.0); ++i)
            tick();
        EXPECT_EQ(pet->geometry.bottom() + 1, row.ground);
    }
}

// Where a dropped pet comes to rest among windows (listed topmost first):
// on the first top edge under its foot that shows, never on a bottom edge,
// which would put it inside the window, over what the window shows.
TEST_F(GroundTest, ADroppedPetLandsOnlyOnShownTopEdgesOrTheGround)
{
    const QRect FLOATING(800, 400, 500, 300); // bottom edge at 700, far above the ground
    const QRect BELOW(700, 800, 700, 150);    // top edge at 800
    struct Row {
        const char *name;
        std::vector<QRect> windows; // handles 1, 2, ... in this order
        QPoint start;
        QPoint rest;
        std::uintptr_t standing_on; // 0: the ground
    };
    // The foot is at x 948, inside each of these windows. From above, the pet stops at the top
    // edge less 96: 400 gives 304, 300 gives 204 and 800 gives 704. In the third row its lower
    // edge starts at 699, one pixel above the window's bottom edge at 700, where a mistaken
    // landing would be likeliest.
    const std::vector<Row> rows = {
        {"from above a floating window: its top edge", {FLOATING}, {900, 100}, {900, 304}, 1},
        {"from inside it: out through its bottom to the ground", {FLOATING}, {900, 450}, {900, 934}, 0},
        {"from inside, its bottom edge just under the foot", {FLOATING}, {900, 603}, {900, 934}, 0},
        {"from inside it: onto the top edge of a window below", {FLOATING, BELOW}, {900, 450}, {900, 704}, 2},
        {"inside a window no taller than the pet", {QRect(880, 850, 100, 100)}, {900, 840}, {900, 934}, 0},
        {"above a window in front of another: the front one's top",
         {QRect(850, 300, 300, 200), FLOATING},
         {900, 100},
         {900, 204},
         1},
        {"dropped inside the front window over the hidden stretch: the ground",
         {QRect(850, 300, 300, 200), FLOATING},
         {900, 350},
         {900, 934},
         0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has its own lister, which stays alive until the row's checks are done, so no
        // window carries over to the next row.
        fakes::FakeWindowLister lister;
        // Incremented before use, so the first window gets handle 1 and 0 stays free to mean the
        // ground.
        std::uintptr_t handle = 0;
        for (const QRect &rect : row.windows)
            lister.windows.push_back({++handle, true, rect, QStringLiteral("Editor")});
        make_engine("black_cat", QRect(row.start, QSize(96, 96)));
        look();
        for (int i = 0; i < 500 && !(engine->is_on_ground() && pet->velocity == 0.0); ++i) {
            engine->apply_gravity();
            engine->check_screen_bounds();
        }
        EXPECT_EQ(pet->geometry.topLeft(), row.rest);
        // With no window under the pet standing_on is empty, which is mapped to 0 to match the
        // table.
        EXPECT_EQ(engine->standing_on ? engine->standing_on->hwnd : 0, row.standing_on);
    }
}

// The top edge at 600 holds the pet at y 504. When the window moves, the pet must move by the same
// offset, since the edge alone would not tell how far to shift it sideways.
TEST_F(GroundTest, APetOnAWindowsTopEdgeRidesAlongAndFallsWhenItCloses)
{
    fakes::FakeWindowLister lister;
    lister.windows = {{7, true, QRect(800, 600, 500, 300), QStringLiteral("Notes")}};
    make_engine("black_cat", QRect(900, 400, 96, 96));
    look();
    for (int i = 0; i < 100 && !engine->is_on_ground(); ++i)
        engine->apply_gravity();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(900, 504)) << "landed exactly on the top edge";

    lister.windows.front().rect.translate(120, -50); // the user drags the window
    // The engine learns of the new place through look(); the next gravity step then carries the
    // pet by (120, -50), from (900, 504) to (1020, 454).
    look();
    engine->apply_gravity();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1020, 454));
    EXPECT_TRUE(engine->is_on_ground());

    lister.windows.clear(); // it closes
    look();
    // The loop body runs only if the pet no longer counts as on the ground once look() has dropped
    // the window; otherwise it would stay at y 454 and fail below.
    for (int i = 0; i < 200 && !(engine->is_on_ground() && pet->velocity == 0.0); ++i)
        engine->apply_gravity();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1020, 934));
}

// The pet's right edge starts at 1926, six pixels past the desktop, and the target lies further
// out still. The walk could never arrive, so the edge has to end it and clear target_x.
TEST_F(GroundTest, WalkRunningIntoTheDesktopEdgeEndsThere)
{
    make_engine("black_cat", QRect(1830, 934, 96, 96));
    engine->start_activity("walk", 10000);
    engine->target_x = 2500;
    engine->target_y = 700;
    engine->check_screen_bounds();

    EXPECT_EQ(pet->geometry.x(), 1824);
    EXPECT_EQ(engine->state, "idle");
    EXPECT_FALSE(engine->current_activity.has_value());
    EXPECT_FALSE(engine->target_x.has_value());
    // Only the sideways target is given up; the vertical one is left as it was.
    EXPECT_EQ(engine->target_y, 700);
    EXPECT_EQ(sprite().current_animation, "idle");
}

// The place is corrected just as for a walk, but an activity that does not depend on getting
// anywhere keeps running, and target_x is kept with it.
TEST_F(GroundTest, OtherActivitiesSurviveTheEdge)
{
    make_engine("black_cat", QRect(1830, 934, 96, 96));
    engine->start_activity("sleep", 10000);
    engine->target_x = 2500;
    engine->check_screen_bounds();
    EXPECT_EQ(pet->geometry.x(), 1824);
    EXPECT_EQ(engine->current_activity, "sleep");
    EXPECT_EQ(engine->target_x, 2500);
}

} // namespace
