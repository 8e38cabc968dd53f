/*
 * Checks how a WorldBuilder turns a fake clock, desktop and window lister into one World that it
 * keeps and updates in place. The tests set the fakes, call look() or world(), and read the result
 * through a reference that stays good over later looks. The flags given to the constructor can
 * change afterwards and the next look obeys them, so no test rebuilds its builder. The lister's
 * call count tells a new listing from a reused one.
 */
#include "environment/world_builder.h"
#include "support/fakes.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const platform::RawWindow EDITOR{7, true, QRect(100, 200, 800, 600), QStringLiteral("Editor")};

// Public: the steps of a table act on it.
class WorldBuilderTest : public testing::Test {
public:
    // Handing in no pets also empties the World's pets, so those of an earlier look do not linger.
    const World &look() { return builder.look({}); }
    // Lets that much time pass on the clock the builder reads.
    void pass_ms(qint64 milliseconds) { clock.now += double(milliseconds) / 1000.0; }

    fakes::FakeClock clock;
    fakes::FakeDesktop desktop;
    fakes::FakeWindowLister lister;
    bool debug_mode = false;
    bool climb_on_windows = true;
    // Declared last, because members are built in this order and destroyed in reverse: the fakes
    // and both flags are there before the builder and outlive it.
    WorldBuilder builder{debug_mode, climb_on_windows};
};

TEST_F(WorldBuilderTest, ALookTakesTheTimeScreensPointerAndPetsOfNow)
{
    clock.hour = 7;
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    desktop.cursor = QPoint(300, 400);
    lister.windows = {EDITOR};
    int pet_a = 0, pet_b = 0;
    PetPlace mochi, crow;
    mochi.geometry = QRect(10, 20, 96, 96);
    mochi.type_key = QStringLiteral("mochi");
    mochi.pet = &pet_a;
    crow.geometry = QRect(500, 20, 64, 64);
    crow.type_key = QStringLiteral("crow");
    crow.pet = &pet_b;
    const World &world = builder.look({mochi, crow});

    EXPECT_DOUBLE_EQ(world.now_seconds, clock.now);
    EXPECT_EQ(world.steady_ms, clock.steady_ms());
    EXPECT_EQ(world.local_hour, 7);
    EXPECT_EQ(world.screens, desktop.screens);
    EXPECT_EQ(world.pointer, QPoint(300, 400));
    ASSERT_EQ(world.pets.size(), 2u);
    EXPECT_EQ(world.pets[1].type_key, "crow");
    EXPECT_EQ(world.pets[1].pet, &pet_b);
    ASSERT_EQ(world.environment.windows.size(), 1u);
    EXPECT_EQ(world.environment.surfaces.size(), 3u) << "two grounds and the editor's top";
    // x 2000 lies on the second screen, whose ground line is 1024 - 50 = 974.
    EXPECT_EQ(world.ground_line_under({2000, 900}), 974);
    EXPECT_EQ(world.horizontal_extent().max_x, 3200);

    pass_ms(50);
    desktop.cursor = QPoint(301, 400);
    EXPECT_EQ(&look(), &world) << "one world, changed in place";
    EXPECT_EQ(world.pointer, QPoint(301, 400));
    EXPECT_TRUE(world.pets.empty());
}

// The listing costs a round trip for every window: it is taken again when
// something may have changed, every two seconds for listers that cannot
// tell, and now and then for those that tell of every change.
TEST_F(WorldBuilderTest, ListsTheWindowsOnlyWhenTheyMayHaveChanged)
{
    struct Step {
        const char *name;
        std::function<void(WorldBuilderTest &)> change;
        bool lists;
    };
    // The steps build on one another, so their order matters: clock, change count and flags carry
    // over. After the last told change, 50 + 1950 ms make the 2 s that no longer list, 7900 ms
    // more make 9.9 s, and another 100 ms the 10 s that do. The count drops from 9 to 1 and still
    // lists, so a difference counts and not only a rise.
    const std::vector<Step> steps = {
        {"the first look", [](WorldBuilderTest &) {}, true},
        {"a beat later, nothing told", [](WorldBuilderTest &t) { t.pass_ms(50); }, false},
        {"1.9 s after the listing", [](WorldBuilderTest &t) { t.pass_ms(1850); }, false},
        {"2 s after it", [](WorldBuilderTest &t) { t.pass_ms(100); }, true},
        {"a change told", [](WorldBuilderTest &t) { t.lister.changes = 1; }, true},
        {"several changes told between two looks", [](WorldBuilderTest &t) { t.lister.changes = 4; }, true},
        {"none since", [](WorldBuilderTest &t) { t.pass_ms(50); }, false},
        {"2 s on, the lister told of every change",
         [](WorldBuilderTest &t) {
             t.lister.tells_all_changes = true;
             t.pass_ms(1950);
         },
         false},
        {"9.9 s after the listing", [](WorldBuilderTest &t) { t.pass_ms(7900); }, false},
        {"10 s after it, all the same", [](WorldBuilderTest &t) { t.pass_ms(100); }, true},
        {"a change told to it", [](WorldBuilderTest &t) { t.lister.changes = 5; }, true},
        {"a screen added", [](WorldBuilderTest &t) { t.desktop.screens.push_back(QRect(1920, 0, 800, 600)); },
         true},
        {"the clock handed in went back", [](WorldBuilderTest &t) { t.pass_ms(-500); }, true},
        {"climbing switched off: the windows go", [](WorldBuilderTest &t) { t.climb_on_windows = false; }, true},
    };
    lister.changes = 9; // a count from before the first look is no change
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const int calls = lister.calls;
        // Refilled before each look and emptied after it, so a window seen in a step that does not
        // list can only come from an earlier listing.
        lister.windows = {EDITOR};
        step.change(*this);
        const World &world = look();
        // With climbing off the lister need not be called at all, so for the last step the
        // vanished windows stand in for a call.
        const bool listed = lister.calls > calls || (!climb_on_windows && world.environment.windows.empty());
        EXPECT_EQ(listed, step.lists);
        lister.windows.clear(); // unseen until the next listing
        if (!step.lists) {
            EXPECT_EQ(world.environment.windows.size(), 1u) << "the last listing stands";
        }
    }
}

TEST_F(WorldBuilderTest, WithClimbingOffOnlyTheGroundsUntilSwitchedOnAgain)
{
    // Set before the first look, so that not even that one may ask the lister.
    climb_on_windows = false;
    lister.windows = {EDITOR};
    const World &world = look();
    EXPECT_EQ(lister.calls, 0);
    EXPECT_TRUE(world.environment.windows.empty());
    EXPECT_TRUE(world.environment.perches.empty());
    EXPECT_EQ(world.environment.surfaces.size(), 1u) << "the ground alone";

    climb_on_windows = true; // saved in the settings: the next beat sees the windows
    // Far less than two seconds, so the switch itself must bring on the listing, not the elapsed
    // time.
    pass_ms(50);
    look();
    EXPECT_EQ(world.environment.windows.size(), 1u);
}

TEST(WorldBuilderWithoutListing, SeesOnlyTheGroundAndSaysSoInDebugMode)
{
    // No FakeWindowLister: the platform this test runs on cannot list windows.
    fakes::FakeClock clock;
    fakes::FakeDesktop desktop;
    // Not const, as it is flipped below and the same builder must notice.
    bool debug_mode = true;
    const bool climb_on_windows = true;
    WorldBuilder builder(debug_mode, climb_on_windows);
    testing::internal::CaptureStdout();
    const World &world = builder.look({});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "🔍 Window scanning not available on this desktop\n"
                                                      "🔍 Scanned environment: 0 windows found\n"
                                                      "🌍 Ground surface at y=1020\n");
    EXPECT_TRUE(world.environment.windows.empty());
    ASSERT_EQ(world.environment.surfaces.size(), 1u);
    EXPECT_EQ(world.environment.surfaces[0].type, "ground");

    debug_mode = false;
    testing::internal::CaptureStdout();
    // Moves the clock on by the two seconds after which windows are listed again, so the silence
    // is not just that of a look with nothing due.
    clock.now += 2;
    builder.look({});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(WorldBuilderFirstWorld, IsLookedAtWhenAskedForBeforeAnyBeat)
{
    fakes::FakeClock clock;
    fakes::FakeDesktop desktop;
    fakes::FakeWindowLister lister;
    lister.windows = {EDITOR};
    const bool debug_mode = false, climb_on_windows = true;
    WorldBuilder builder(debug_mode, climb_on_windows);
    // No look() came before: world() has to take the first look itself, and the second call below
    // must hand back the same object.
    const World &first = builder.world();
    EXPECT_EQ(first.environment.windows.size(), 1u) << "a new pet knows the windows from its first tick";
    EXPECT_EQ(&builder.world(), &first);
    EXPECT_EQ(lister.calls, 1) << "and asking again looks no more";
}

} // namespace
