/*
 * Checks how ScreenEnvironment turns a list of raw windows, topmost first, and a list of screen
 * rectangles into listed windows, surfaces and perches, and how its queries answer from them. A
 * test fills the fixture's inputs and calls derive(), which builds a new environment; a later
 * change to the inputs has no effect until derive() runs again. Random picks are steered by
 * scripted numbers, and the debug lines are read from captured standard output. Many checks sit
 * right on a limit, so a changed comparison or rounding shows up at once.
 */
#include "environment/screen_environment.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

// Handles default to the same 7, so a test that looks a window up or checks its handle has to pass
// its own. The default title is one the scan does not filter out.
platform::RawWindow raw_window(QRect rect, const QString &title = QStringLiteral("Editor"), bool visible = true,
                               std::uintptr_t handle = 7)
{
    return {handle, visible, rect, title};
}

// (100, 200) to (900, 800): 800 by 600.
const QRect SAMPLE_WINDOW(100, 200, 800, 600);

class ScreenEnvironmentTest : public testing::Test {
protected:
    void derive() { environment = ScreenEnvironment(windows, screens, debug_mode); }

    std::vector<platform::RawWindow> windows; // topmost first
    std::vector<QRect> screens{QRect(0, 0, 1920, 1080)};
    // The numbers put in wholes are handed out in order, one for each pick, and last_range keeps
    // the bounds last asked for, which shows how many candidates there were.
    fakes::ScriptedRandom random;
    // Handed over when the environment is built, so it must be set before derive() to have an
    // effect.
    bool debug_mode = false;
    ScreenEnvironment environment;
};

TEST_F(ScreenEnvironmentTest, SampleWindowGivesItsSurfacesAndPerchesInOrder)
{
    windows = {raw_window(SAMPLE_WINDOW, QStringLiteral("Editor"), true, 42)};
    derive();

    ASSERT_EQ(environment.windows.size(), 1u);
    const WindowInfo &window = environment.windows[0];
    EXPECT_EQ(window.hwnd, 42u);
    EXPECT_EQ(window.title, "Editor");
    // The far ends are position plus size, 100 + 800 = 900 and 200 + 600 = 800, one more than
    // QRect::right() and QRect::bottom() would give.
    EXPECT_EQ((std::vector<int>{window.x, window.y, window.width, window.height, window.x2, window.y2}),
              (std::vector<int>{100, 200, 800, 600, 900, 800}));

    struct ExpectedSurface {
        const char *type;
        int x, y, width, height;
        bool has_window;
    };
    const std::vector<ExpectedSurface> expected_surfaces = {
        {"ground", 0, 1020, 1920, 60, false},
        {"window_top", 100, 200, 800, 10, true},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(environment.surfaces.size(), expected_surfaces.size());
    for (std::size_t i = 0; i < expected_surfaces.size(); ++i) {
        const Surface &surface = environment.surfaces[i];
        const ExpectedSurface &want = expected_surfaces[i];
        SCOPED_TRACE(want.type);
        EXPECT_EQ(surface.type, want.type);
        EXPECT_EQ((std::vector<int>{surface.x, surface.y, surface.width, surface.height}),
                  (std::vector<int>{want.x, want.y, want.width, want.height}));
        EXPECT_EQ(surface.window.has_value(), want.has_window);
    }

    struct ExpectedPerch {
        const char *type;
        const char *side;
        int x, y;
    };
    // The right-hand perches sit 20 pixels inside the right end, 900 - 20 = 880. The edge perches
    // lie a third of the way down: 200 + 600 / 3 = 400.
    const std::vector<ExpectedPerch> expected_perches = {
        {"corner", "top-left", 100, 200},
        {"corner", "top-right", 880, 200},
        {"edge", "left", 100, 400},
        {"edge", "right", 880, 400},
    };
    ASSERT_EQ(environment.perches.size(), expected_perches.size());
    for (std::size_t i = 0; i < expected_perches.size(); ++i) {
        const Perch &perch = environment.perches[i];
        SCOPED_TRACE(expected_perches[i].side);
        EXPECT_EQ(perch.type, expected_perches[i].type);
        EXPECT_EQ(perch.side, expected_perches[i].side);
        EXPECT_EQ(perch.x, expected_perches[i].x);
        EXPECT_EQ(perch.y, expected_perches[i].y);
        ASSERT_TRUE(perch.window.has_value());
        EXPECT_EQ(perch.window->hwnd, 42u);
    }
}

// Each screen's ground strip is its own, 60 rows above its own lower edge.
TEST_F(ScreenEnvironmentTest, EveryScreenHasItsOwnGround)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        std::vector<QRect> grounds; // x, y, width, height of each ground surface
    };
    // The ground's y is the screen's top plus its height less 60. For the screen that starts at
    // -300 this gives -300 + 1024 - 60 = 664. The grounds come in the order of the screens,
    // whatever their positions.
    const std::vector<Row> rows = {
        {"one screen", {QRect(0, 0, 1920, 1080)}, {QRect(0, 1020, 1920, 60)}},
        {"a shorter one beside",
         {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)},
         {QRect(0, 1020, 1920, 60), QRect(1920, 964, 1280, 60)}},
        {"a shorter primary, the taller left of it",
         {QRect(0, 0, 1280, 1024), QRect(-1920, 0, 1920, 1080)},
         {QRect(0, 964, 1280, 60), QRect(-1920, 1020, 1920, 60)}},
        {"stacked",
         {QRect(0, 0, 1920, 1080), QRect(0, 1080, 1920, 1080)},
         {QRect(0, 1020, 1920, 60), QRect(0, 2100, 1920, 60)}},
        {"offset and above",
         {QRect(0, 0, 1920, 1080), QRect(1920, -300, 1280, 1024)},
         {QRect(0, 1020, 1920, 60), QRect(1920, 664, 1280, 60)}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        screens = row.screens;
        derive();
        std::vector<QRect> grounds;
        // No windows are set in this test, so every surface in the list is a ground.
        for (const Surface &surface : environment.surfaces)
            grounds.emplace_back(surface.x, surface.y, surface.width, surface.height);
        EXPECT_EQ(grounds, row.grounds);
    }
}

TEST_F(ScreenEnvironmentTest, EdgePerchesOnlyForWindowsTallerThan200)
{
    // The limit is strict: the window 200 tall gets its two corners only, the one 201 tall gets
    // the side edges as well. The two stand apart, so neither hides a perch of the other.
    windows = {raw_window(QRect(0, 0, 300, 200)), raw_window(QRect(1000, 90, 300, 201))};
    derive();

    std::vector<QString> sides;
    std::vector<int> ys;
    for (const Perch &perch : environment.perches) {
        sides.push_back(perch.side);
        ys.push_back(perch.y);
    }
    EXPECT_EQ(sides, (std::vector<QString>{"top-left", "top-right", "top-left", "top-right", "left", "right"}));
    EXPECT_EQ(ys, (std::vector<int>{0, 0, 90, 90, 157, 157})); // 90 + 201 // 3
}

TEST_F(ScreenEnvironmentTest, ScanKeepsOnlyVisibleLargeWindowsNotTitledAsOurs)
{
    struct Row {
        const char *name;
        platform::RawWindow window;
        bool listed;
    };
    // Width and height must each be over 50, so one side of exactly 50 is enough to drop a window.
    // Our name is matched anywhere in the title but with its capital letter, which is why the
    // lower-case title stays listed.
    const std::vector<Row> rows = {
        {"51 by 51", raw_window(QRect(0, 0, 51, 51)), true},
        {"50 wide", raw_window(QRect(0, 0, 50, 400)), false},
        {"50 tall", raw_window(QRect(0, 0, 400, 50)), false},
        {"hidden", raw_window(SAMPLE_WINDOW, QStringLiteral("Editor"), false), false},
        {"our settings dialog", raw_window(SAMPLE_WINDOW, QStringLiteral("Pippaloo Settings")), false},
        {"our name inside a title", raw_window(SAMPLE_WINDOW, QStringLiteral("About Pippaloo!")), false},
        {"lower-case title", raw_window(SAMPLE_WINDOW, QStringLiteral("pippaloo settings")), true},
        {"untitled", raw_window(SAMPLE_WINDOW, QString()), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        windows = {row.window};
        derive();
        EXPECT_EQ(environment.windows.size(), row.listed ? 1u : 0u);
        // The ground is there in any case; a listed window adds its top as the second surface.
        EXPECT_EQ(environment.surfaces.size(), row.listed ? 2u : 1u);
    }
}

TEST_F(ScreenEnvironmentTest, FindsAListedWindowByItsHandle)
{
    windows = {raw_window(SAMPLE_WINDOW, QStringLiteral("Editor"), true, 42),
               raw_window(QRect(0, 0, 40, 40), QStringLiteral("tip"), true, 43)};
    derive();
    // An assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(environment.find_window(42), nullptr);
    EXPECT_EQ(environment.find_window(42)->x2, 900);
    EXPECT_EQ(environment.find_window(43), nullptr) << "left out as too small";
    EXPECT_EQ(environment.find_window(44), nullptr);
}

TEST_F(ScreenEnvironmentTest, SurfaceTestUsesABandOfNinePixelsEitherSideAndIncludesTheRightEnd)
{
    derive(); // the ground only: (0, 1020, 1920, 60)
    struct Row {
        int x, y, height;
        bool on_surface;
    };
    // What is compared is the pet's bottom, y plus height, with the ground at 1020. 915 + 96 =
    // 1011 is 9 away and counts; 914 + 96 = 1010 is 10 away and does not. The last three rows have
    // their bottom exactly on the line, so x alone decides them.
    const std::vector<Row> rows = {
        {500, 934, 96, false}, // bottom 1030: the ground line, 10 away
        {500, 915, 96, true},  // bottom 1011
        {500, 933, 96, true},  // bottom 1029
        {500, 914, 96, false}, // bottom 1010
        {1920, 924, 96, true}, // right end of the ground
        {1921, 924, 96, false}, {-1, 924, 96, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        EXPECT_EQ(environment.is_on_surface(row.x, row.y, row.height), row.on_surface);
    }
}

// derive() is left out on purpose for this case: the default screen would add a ground, and the
// lists would no longer be empty.
TEST_F(ScreenEnvironmentTest, QueriesOnEmptyListsAnswerAbsent)
{
    EXPECT_FALSE(environment.is_on_surface(0, 924, 96));
    EXPECT_FALSE(environment.get_random_surface().has_value());
    EXPECT_FALSE(environment.get_random_perch().has_value());
    EXPECT_FALSE(environment.get_surface_at(0, 1020).has_value());
    EXPECT_FALSE(environment.get_nearest_surface(0, 1020).has_value());
    EXPECT_FALSE(environment.get_window_containing_point(0, 0).has_value());
}

TEST_F(ScreenEnvironmentTest, RandomSurfaceCanLeaveOutTheGround)
{
    windows = {raw_window(SAMPLE_WINDOW)};
    derive();

    // One number for each of the two picks below. With the ground allowed there are two
    // candidates, so the range is 0 to 1; without it only the window's top is left and the range
    // shrinks to 0 to 0.
    random.wholes = {0, 0};
    EXPECT_EQ(environment.get_random_surface(false)->type, "ground");
    EXPECT_EQ(random.last_range, (std::pair<int, int>{0, 1}));
    EXPECT_EQ(environment.get_random_surface(true)->type, "window_top");
    EXPECT_EQ(random.last_range, (std::pair<int, int>{0, 0}));

    // Index 3 is the fourth perch in the order top-left, top-right, left, right.
    random.wholes = {3};
    EXPECT_EQ(environment.get_random_perch()->side, "right");
}

TEST_F(ScreenEnvironmentTest, PointQueriesTakeTheFirstMatchInOrder)
{
    // Two windows with the same top: the first listed wins ties.
    windows = {raw_window(QRect(100, 200, 400, 300), QStringLiteral("first")),
               raw_window(QRect(100, 200, 400, 300), QStringLiteral("second"))};
    derive();

    // Both tops have their centre at (300, 200); the ground is far away.
    const std::optional<Surface> nearest = environment.get_nearest_surface(300, 290, 300);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->window->title, "first");
    EXPECT_EQ(nearest->type, "window_top");
    // The two tops at exactly 90 pixels: not below the limit.
    EXPECT_FALSE(environment.get_nearest_surface(300, 290, 90).has_value());
    // The distance is 290 - 200 = 90, and it has to be less than the limit, so 91 is the smallest
    // whole limit that finds the top.
    EXPECT_TRUE(environment.get_nearest_surface(300, 290, 91).has_value());

    // x 500 is the right end of the top, 100 + 400, and still counts; y 249 is 49 below it, the
    // last whole pixel within reach.
    const std::optional<Surface> at = environment.get_surface_at(500, 249);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->type, "window_top");
    EXPECT_EQ(at->window->title, "first");
    EXPECT_FALSE(environment.get_surface_at(500, 250).has_value()); // 50 from the top: not within

    EXPECT_EQ(environment.get_window_containing_point(500, 500)->title, "first"); // corner included
    EXPECT_FALSE(environment.get_window_containing_point(501, 500).has_value());
}

} // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixture and helpers from
// above can be used here.
TEST_F(ScreenEnvironmentTest, DiagnosticLinesOnlyInDebugMode)
{
    windows = {raw_window(SAMPLE_WINDOW, QStringLiteral("A window with a rather long title"))};

    testing::internal::CaptureStdout();
    derive();
    // A hit, since 924 + 96 = 1020 is the ground line itself; it would print a line if debug mode
    // were on.
    environment.is_on_surface(500, 924, 96);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    debug_mode = true;
    testing::internal::CaptureStdout();
    // Needed for the new debug_mode to reach the environment. The calls numbered from 0 below are
    // counted from here, and the quiet call above does not shift them.
    derive();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "🔍 Scanned environment: 1 windows found\n"
                                                      "🌍 Ground surface at y=1020\n");

    // The surface test runs on every tick: it says what it finds on every
    // 20th call, and what it misses on every 40th.
    const auto lines_of = [this](int from, int to, QPoint where) {
        testing::internal::CaptureStdout();
        // The bounds only set how many calls are made; the count itself lives on between uses. The
        // ranges below must therefore follow each other without a gap, or the printed lines would
        // fall on other calls.
        for (int call = from; call < to; ++call)
            environment.is_on_surface(where.x(), where.y(), 96);
        return testing::internal::GetCapturedStdout();
    };
    // The bottom is 929 + 96 = 1025, 5 below the ground line. The ground has no window, so N/A
    // stands where a title would be.
    EXPECT_EQ(lines_of(0, 1, {500, 929}), "✅ On ground: N/A (dist: 5px)\n");
    EXPECT_EQ(lines_of(1, 20, {500, 929}), "");
    // The bottom is 100 + 96 = 196, 4 above the window's top at 200. Only the first 20 characters
    // of the title are printed.
    EXPECT_EQ(lines_of(20, 21, {200, 100}), "✅ On window_top: A window with a rath (dist: 4px)\n");
    EXPECT_EQ(lines_of(21, 40, {500, 934}), "");
    // The bottom is 934 + 96 = 1030, 10 from the ground and so just a miss. Calls 21 to 39 missed
    // at the same spot without a word.
    EXPECT_EQ(lines_of(40, 41, {500, 934}), "❌ Not on surface - pet_bottom: 1030, x: 500\n");
}

} // namespace
