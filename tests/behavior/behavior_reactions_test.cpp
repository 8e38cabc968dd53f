/*
 * Checks how a pet answers a nearby cursor and the items around it, mostly by calling
 * check_cursor_interaction() or check_item_interactions() directly, one call standing for one
 * tick. make_engine() comes first because the items are added to the pet it builds, and they are
 * placed by their offset from that pet's centre. A reaction shows in the engine's activity, state
 * and mood and in the sprite's animation; a play can also pay xp and coins, which are compared as
 * differences. Pay depends on when the toy was last handled, so the tests about it move the time
 * by hand.
 */
#include "engine_fixture.h"
#include "support/data_folder.h"

#include <cmath>
#include <optional>

namespace {

// Even, so that half of it is a whole number and an item's centre lies exactly where item_near()
// is asked to put it.
constexpr int ITEM_SIDE = 48;
// The pet stands at (1000, 934), 96 pixels square: its centre is (1048, 982).
const QPoint PET_CENTER(1048, 982);

// An item of ITEM_SIDE pixels whose centre lies `dx` right of and `dy` below the pet's centre.
QRect item_near(int dx, int dy = 0)
{
    // The offset is between centres, so half a side is taken off for the corner: item_near(59)
    // starts at x 1048 + 59 - 24 = 1083.
    return {PET_CENTER.x() + dx - ITEM_SIDE / 2, PET_CENTER.y() + dy - ITEM_SIDE / 2, ITEM_SIDE, ITEM_SIDE};
}

// Both totals are read from the current pet, so a value kept for comparison must be taken after
// make_engine().
class ReactionsTest : public EngineTest {
protected:
    long long xp() { return pet->progression_state.xp(); }
    long long coins() { return pet->progression_state.coins(); }
};

// The count must pass 800 ms: 16 ticks of 50 ms reach it and do nothing, the 17th turns the pet.
// The cursor must be nearer than 150 pixels, and a walking pet does not react.
TEST_F(ReactionsTest, IdlePetTurnsToALingeringCursor)
{
    struct Row {
        const char *name;
        QPoint cursor;
        bool walking;
        bool turns;
    };
    const std::vector<Row> rows = {
        {"149 pixels to the left", PET_CENTER - QPoint(149, 0), false, true},
        {"150 pixels to the left", PET_CENTER - QPoint(150, 0), false, false},
        {"149 pixels while walking", PET_CENTER - QPoint(149, 0), true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        make_engine("black_cat");
        world.pointer = row.cursor;
        if (row.walking)
            engine->start_activity("walk", 100000);
        // The cursor is on the left, so starting unflipped makes a turn visible. It is set after
        // the walk has started, so the start cannot change it again.
        sprite().set_flipped(false);
        for (int i = 0; i < 16; ++i)
            engine->check_cursor_interaction();
        EXPECT_FALSE(sprite().flipped);
        engine->check_cursor_interaction(); // the 17th tick: 850 ms
        EXPECT_EQ(sprite().flipped, row.turns);
        // Zero in each row for different reasons: a turn restarts the count, while a far cursor or
        // a walk keeps it from building up.
        EXPECT_EQ(engine->cursor_interaction_timer, 0);
    }
}

// Ten ticks near the pet are lost through a single far one, after which a full 17 are needed
// again.
TEST_F(ReactionsTest, CursorFarAwayForOneTickRestartsTheCount)
{
    make_engine("black_cat");
    world.pointer = PET_CENTER + QPoint(100, 0);
    for (int i = 0; i < 10; ++i)
        engine->check_cursor_interaction();
    world.pointer = PET_CENTER + QPoint(400, 0);
    engine->check_cursor_interaction();
    EXPECT_EQ(engine->cursor_interaction_timer, 0);

    // The opposite of the expected result, as the pet would otherwise seem to have turned without
    // doing anything.
    sprite().set_flipped(true);
    world.pointer = PET_CENTER + QPoint(100, 0);
    for (int i = 0; i < 17; ++i)
        engine->check_cursor_interaction();
    EXPECT_FALSE(sprite().flipped); // the cursor is to the right
}

// The limit is exclusive and measured between centres; the items lie level with the pet, so the
// sideways offset is the whole distance.
TEST_F(ReactionsTest, ToyPlaysWithinFiftyNinePixelsNotSixty)
{
    for (const int distance : {59, 60}) {
        SCOPED_TRACE(distance);
        make_engine("mochi");
        pet->add_item("toy", item_near(distance));
        const long long xp_before = xp();
        const long long coins_before = coins();
        engine->check_item_interactions();
        const bool plays = distance < 60;
        // With no activity the optional is empty and compares unequal to the name, so the row at
        // 60 pixels needs no check of its own.
        EXPECT_EQ(engine->current_activity == "excited", plays);
        if (plays) {
            EXPECT_EQ(engine->current_activity, "excited");
            EXPECT_EQ(engine->activity_duration, 3000);
            EXPECT_EQ(engine->current_mood, "playful");
        }
        EXPECT_EQ(xp() - xp_before, plays ? 10 : 0);
        EXPECT_EQ(coins() - coins_before, plays ? 10 : 0);
    }
}

// Sideways the pet is centred: 500 + (144 - 96) / 2 = 524. Its lower edge goes five pixels above
// the bed's: 900 + 144 - 5 - 96 = 943.
TEST_F(ReactionsTest, BedCentresThePetFiveAbove)
{
    make_engine("black_cat", QRect(530, 930, 96, 96));
    pet->add_item("bed", QRect(500, 900, 144, 144));
    engine->check_item_interactions();
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(524, 943));
    EXPECT_EQ(engine->current_activity, "sleep");
    EXPECT_EQ(engine->activity_duration, 8000);
    EXPECT_EQ(engine->current_mood, "sleepy");
}

// Both items are 30 pixels away, so distance cannot decide and the order in which they were added
// does. One reaction ends the check, so the toy pays nothing.
TEST_F(ReactionsTest, BedSpawnedFirstWinsOverAToy)
{
    make_engine("mochi");
    pet->add_item("bed", item_near(30));
    pet->add_item("toy", item_near(-30));
    const long long xp_before = xp();
    engine->check_item_interactions();
    EXPECT_EQ(engine->current_activity, "sleep");
    EXPECT_EQ(engine->current_mood, "sleepy");
    EXPECT_EQ(xp(), xp_before);
}

// Food 40 pixels below the pet's centre is within reach, and eating pays no part here: the
// activity, its 5000 ms and the mood are what count.
TEST_F(ReactionsTest, FoodFeedsAnIdlePet)
{
    make_engine("farm_horse");
    pet->add_item("food", item_near(0, 40));
    engine->check_item_interactions();
    EXPECT_EQ(engine->current_activity, "eating");
    EXPECT_EQ(engine->activity_duration, 5000);
    EXPECT_EQ(engine->current_mood, "happy");
}

// Shown, these would set off three different reactions: a play at 10 pixels, a walk towards the
// toy at 200, and a sleep that moves the pet onto the bed. The unchanged geometry rules out the
// last.
TEST_F(ReactionsTest, HiddenItemsAreIgnored)
{
    make_engine("mochi");
    pet->add_item("toy", item_near(10), false);
    pet->add_item("toy", item_near(200), false);
    pet->add_item("bed", item_near(-10), false);
    const QRect before = pet->geometry;
    engine->check_item_interactions();
    EXPECT_FALSE(engine->current_activity.has_value());
    EXPECT_EQ(engine->state, "idle");
    EXPECT_EQ(pet->geometry, before);
}

// The same item leads to a different animation depending on which ones the species has. A row
// without an animation expects no activity, the first mood unchanged and no reward.
TEST_F(ReactionsTest, EverySpeciesReactsToEachItemWithItsOwnNearestAnimation)
{
    struct Row {
        const char *type;
        const char *item;
        const char *animation; // nullptr: the pet has no way to react
        const char *mood;      // after the reaction
        int reward;
    };
    const std::vector<Row> rows = {
        {"mochi", "toy", "excited", "playful", 10},   {"mochi", "food", "eating", "happy", 0},
        {"mochi", "bed", "sleep", "sleepy", 0},       {"black_cat", "toy", "jump", "playful", 10},
        {"black_cat", "food", "sitting", "happy", 0}, {"black_cat", "bed", "sleep", "sleepy", 0},
        {"farm_horse", "toy", nullptr, "calm", 0},    {"farm_horse", "food", "eating", "happy", 0},
        {"farm_horse", "bed", "sleep", "sleepy", 0},  {"brown_cow", "toy", "idle2", "playful", 10},
        {"brown_cow", "food", "eating", "happy", 0},  {"brown_cow", "bed", "sleep", "sleepy", 0},
        {"crow", "toy", "squawk", "playful", 10},     {"crow", "food", "idle", "happy", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.type) + " and a " + row.item);
        make_engine(row.type);
        // The starting mood depends on the species, so it is read here rather than written into
        // the table.
        const QString first_mood = engine->current_mood;
        // The centres are about 40 pixels apart, the root of 25 + 1600, which is within reach for
        // each kind of item.
        pet->add_item(row.item, item_near(5, 40));
        const long long xp_before = xp();
        engine->check_item_interactions();
        EXPECT_EQ(engine->current_activity.value_or("none"), row.animation ? row.animation : "none");
        EXPECT_EQ(engine->current_mood, row.animation ? row.mood : first_mood);
        EXPECT_EQ(xp() - xp_before, row.reward);
    }
}

// The bird's centre is 40 pixels above the bed's, so the bed is in reach. Unlike the sleepers, the
// crow takes no sleep: it stays idle in state, with a mood and a held picture of its own.
TEST_F(ReactionsTest, ABirdPerchesOnABedsRim)
{
    make_engine("crow", QRect(540, 900, 64, 64));
    pet->add_item("bed", QRect(500, 900, 144, 144));
    engine->check_item_interactions();
    // The rim's top lies 78 pixels down the 144-pixel bed; the feet grip it.
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(540, 900 + 78 + 2 - 64));
    EXPECT_EQ(engine->state, "idle");
    EXPECT_EQ(engine->current_mood, "perched");
    EXPECT_EQ(sprite().current_animation, "idle");
    EXPECT_FALSE(sprite().animation_loop) << "the held perch pose";
}

// The item stays in reach for 100 checks, so the refusal comes up again each time but may be
// reported only once. Comparing the whole captured output proves both the wording and the count.
TEST_F(ReactionsTest, AReactionAPetCannotShowIsRefusedOnce)
{
    make_engine("farm_horse");
    engine->current_mood = QStringLiteral("calm");
    pet->add_item("toy", item_near(5, 40));
    // The line is printed only in debug mode, so this is switched on before the capture begins.
    config::DEBUG_MODE = true;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100; ++i)
        engine->check_item_interactions();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "🙅 Farm Horse has no way to react to a toy\n");
    EXPECT_EQ(pet->geometry.topLeft(), QPoint(1000, 934));
    EXPECT_EQ(engine->state, "idle");
    EXPECT_EQ(engine->current_mood, "calm");
}

TEST_F(ReactionsTest, HappyPetWalksToAToyItSeesFromAfar)
{
    make_engine("black_cat");
    pet->add_item("toy", item_near(200, 70)); // never within reach of a play, so the walk ends by itself
    // The walk's target is the toy's centre, but it is the pet's left edge that is brought there,
    // not the pet's centre.
    const int toy_center_x = PET_CENTER.x() + 200;

    tick(); // the walk starts and takes its first step in the same tick
    EXPECT_EQ(engine->state, "walk");
    EXPECT_EQ(engine->current_activity, "walk");
    EXPECT_EQ(engine->target_x, toy_center_x);
    // One tick of 50 ms for each pixel and a second to spare: 248 * 50 + 1000 = 13400 ms, so the
    // walk arrives before its time runs out.
    EXPECT_EQ(engine->activity_duration, (toy_center_x - 1000) * 50 + 1000);
    EXPECT_EQ(pet->geometry.x(), 1001);
    EXPECT_EQ(sprite().current_animation, "run");

    tick_until([&] { return !engine->current_activity; }, 1000);
    EXPECT_EQ(engine->state, "idle");
    // Coming from the left, the pet stops within five pixels of x 1248. Its centre is 48 pixels
    // further right, hence still less than 50 from the toy's.
    EXPECT_LT(std::abs(pet->geometry.x() - toy_center_x), 5);
    tick(); // the pet's centre is now within 50 pixels of the toy's: no new walk
    EXPECT_FALSE(engine->current_activity.has_value());
}

// Items are checked during the walk too, so the play cuts it short after 141 of its steps instead
// of waiting for the arrival.
TEST_F(ReactionsTest, PlayReplacesTheWalkOnceTheToyIsInReach)
{
    make_engine("mochi");
    pet->add_item("toy", item_near(200));
    const long long xp_before = xp();
    tick_until([&] { return engine->current_activity == "excited"; }, 1000);
    // A play has the state "activity", where the walk it replaces had "walk".
    EXPECT_EQ(engine->state, "activity");
    EXPECT_EQ(xp() - xp_before, 10);
    // The play began when the centres came within 60 pixels.
    EXPECT_EQ(pet->geometry.x(), 1000 + 200 - 59);
}

// Each refused row differs from an accepted one in a single respect: the mood, being busy, or the
// distance. A toy at 250 pixels is seen and one at 300 is not; at 50 to the side the pet is
// already close enough, though the toy is too far below to play with.
TEST_F(ReactionsTest, OnlyAPetInThePlayingMoodIsAttracted)
{
    struct Row {
        const char *name;
        const char *mood;
        int toy_dx;
        bool busy;
        bool attracted;
    };
    const std::vector<Row> rows = {
        {"happy", "happy", 200, false, true},
        {"playful, toy to the left", "playful", -250, false, true},
        {"sleepy", "sleepy", 200, false, false},
        {"sad", "sad", 200, false, false},
        {"already busy", "happy", 200, true, false},
        {"toy out of sight", "happy", 300, false, false},
        {"toy within 50 pixels to the side", "happy", 50, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        make_engine("black_cat");
        engine->current_mood = row.mood;
        // Far below: out of reach of a play, within sight.
        pet->add_item("toy", item_near(row.toy_dx, row.toy_dx == 50 ? 100 : 0));
        if (row.busy)
            engine->start_activity("sleep", 10000);
        engine->check_item_interactions();
        EXPECT_EQ(engine->state == "walk", row.attracted);
    }
}

// The function is static and works on its three arguments alone, so no pet or engine is needed. A
// handling pays if it is at most 60 seconds old and is not the one already paid for; a stamp ahead
// of the clock counts as recent.
TEST(ToyPlayPaysTest, OnlyWithinAMinuteOfThePersonsHandlingAndOnceForEach)
{
    struct Row {
        const char *what;
        double handled_at;
        // The stamp of the handling that was last paid for, empty if none was.
        std::optional<double> paid_handling;
        bool pays;
    };
    constexpr double NOW = 1000;
    for (const Row &row : {
             Row{"just placed", NOW, std::nullopt, true},
             Row{"a minute ago", NOW - 60, std::nullopt, true},
             Row{"longer ago", NOW - 60.05, std::nullopt, false},
             Row{"stamped ahead of a clock set back", NOW + 500, std::nullopt, true},
             Row{"this throw was paid for", NOW - 5, NOW - 5, false},
             Row{"thrown again since", NOW - 5, NOW - 30, true},
             Row{"thrown again long ago", NOW - 90, NOW - 120, false},
         }) {
        EXPECT_EQ(BehaviorManager::toy_play_pays(row.handled_at, row.paid_handling, NOW), row.pays) << row.what;
    }
}

// Playing and paying are separate: the pet keeps starting new plays, but the toy was handled once,
// so only the first is paid.
TEST_F(ReactionsTest, AToyLeftBesideAPetPaysForOnePlayNotForEver)
{
    make_engine("mochi");
    pet->add_item("toy", item_near(20));
    const long long xp_before = xp();
    const long long coins_before = coins();
    int plays = 0;
    // 20 ticks of 50 ms make a second, so this is 6000 ticks.
    for (int ticks = 0; ticks < 5 * 60 * 20; ++ticks) { // five minutes
        const bool playing = engine->current_activity == QStringLiteral("excited");
        tick();
        // Counts the ticks on which a play begins, not those on which one goes on.
        plays += !playing && engine->current_activity == QStringLiteral("excited");
        // Clock and world are moved together, 0.05 seconds a tick; if they stood still, the
        // handling would never grow old.
        clock.now += TICK / 1000.0;
        world.now_seconds = clock.now;
    }
    EXPECT_GT(plays, 10) << "the pet goes on playing";
    EXPECT_EQ(xp() - xp_before, 10);
    EXPECT_EQ(coins() - coins_before, 10);
}

// Two conditions are tested against each other: a new handling and the wait since the last pay.
// Play is forced anew on each call, so the length of a play does not get in the way.
TEST_F(ReactionsTest, EachThrowPaysThePlayAfterItAtMostOnceInThreeSeconds)
{
    make_engine("mochi");
    DesktopItem &toy = pet->add_item("toy", item_near(20));
    const long long xp_before = xp();
    engine->check_item_interactions();
    EXPECT_EQ(xp() - xp_before, 10);

    const auto play_again = [&] {
        // Without this the running play would go on and the check would start no new one.
        engine->stop_all_activities();
        engine->check_item_interactions();
        clock.now += TICK / 1000.0;
        world.now_seconds = clock.now;
    };
    play_again();
    // A new stamp makes the toy payable again, but the wait still has 59 calls to run.
    toy.handled_at = clock.now; // thrown again a tick later
    for (int tick = 2; tick < 60; ++tick)
        play_again();
    EXPECT_EQ(xp() - xp_before, 10) << "not within three seconds of the last pay";
    // The clock has moved only 2.95 seconds since the paid play, so the wait is counted in calls:
    // 60 of them at 50 ms each.
    play_again(); // 60 ticks after the paid play
    EXPECT_EQ(xp() - xp_before, 20);
    for (int tick = 0; tick < 120; ++tick)
        play_again();
    EXPECT_EQ(xp() - xp_before, 20) << "that throw was paid for";

    // The stamp is a new one and the wait is long over, which leaves the age of 61 seconds as the
    // reason for no pay.
    toy.handled_at = clock.now - 61; // put down, but longer ago than a minute
    play_again();
    EXPECT_EQ(xp() - xp_before, 20);
}

TEST_F(ReactionsTest, ATickNeverWaitsToSaveAReward)
{
    make_engine("mochi");
    // Saving first puts the present state in the file, so any write during the check would change
    // the bytes read next.
    pet->progression_state.save_progression();
    const QByteArray before = test_support::read_data_file("progression.json");
    pet->add_item("toy", item_near(20));
    const long long xp_before = xp();
    engine->check_item_interactions();
    EXPECT_EQ(xp() - xp_before, 10) << "it counts at once";
    EXPECT_EQ(test_support::read_data_file("progression.json"), before) << "and is saved a moment later";
    // The reward is marked as unsaved, so it is left to a later save rather than lost.
    EXPECT_TRUE(pet->progression_state.has_unsaved_changes());
}

TEST_F(ReactionsTest, PlayThatRaisesTheLevelShowsTheNotice)
{
    make_engine("mochi");
    ProgressionSystem &progression = pet->progression_state;
    const int level = progression.level();
    // Guards the lookup below: at the highest level there is no entry for a next one.
    ASSERT_LT(level, MAX_LEVEL);
    // Levels count from 1 and the table from 0, so the present level is the index of the next
    // level's entry.
    const long long next_level_xp = LEVEL_REQUIREMENTS[std::size_t(level)].second;
    // Leaves the pet 5 xp short, so the 10 xp of one play cross the limit with 5 to spare.
    progression.add_xp(next_level_xp - progression.xp() - 5);
    ASSERT_EQ(progression.level(), level);

    pet->add_item("toy", item_near(20));
    engine->check_item_interactions();
    ASSERT_EQ(pet->notifications.size(), 1u);
    EXPECT_EQ(pet->notifications[0].first, "Level Up!");
    EXPECT_EQ(pet->notifications[0].second, QStringLiteral("Reached level %1!").arg(level + 1));

    // Ends the first play so that a second can start, then runs the 60 checks of the wait between
    // two pays.
    engine->stop_all_activities();
    for (int tick = 0; tick < 60; ++tick)
        engine->check_item_interactions();
    EXPECT_EQ(pet->notifications.size(), 1u); // a play that does not level up says nothing
}

// Walks through the messages in one run by hiding the item that reacted last, so that the next in
// the list gets its turn. The whole output is compared, so the order of the lines counts: what the
// pet found or earned comes before the activity it starts.
TEST_F(ReactionsTest, DiagnosticLines)
{
    make_engine("mochi");
    pet->add_item("toy", item_near(20));
    pet->add_item("food", item_near(-20));
    pet->add_item("toy", item_near(150, 50));
    config::DEBUG_MODE = true;
    testing::internal::CaptureStdout();
    engine->check_item_interactions();
    engine->end_activity();
    // The activity line shows the mood from before the reaction: sad here, although food then
    // makes the pet happy.
    engine->current_mood = QStringLiteral("sad");
    pet->owned_items[0]->hide();
    engine->check_item_interactions();
    engine->end_activity();
    // A sad pet would not go after the toy, the one item still shown, so the mood is set back
    // first.
    engine->current_mood = QStringLiteral("happy");
    pet->owned_items[1]->hide();
    engine->check_item_interactions();
    // Offsets of 30 and 40 give a distance of exactly 50, the number in the last line.
    world.pointer = PET_CENTER + QPoint(30, 40);
    // Ends the walk to the toy, because a walking pet ignores the cursor.
    engine->end_activity();
    for (int i = 0; i < 17; ++i)
        engine->check_cursor_interaction();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "🎾 Pet playing with toy! +10 XP, +10 coins\n"
                                                      "😸 Activity: excited for 3000ms (mood: happy)\n"
                                                      "🍖 Cat found food! Eating...\n"
                                                      "🍖 Activity: eating for 5000ms (mood: sad)\n"
                                                      "🎾 Pet attracted to toy! Moving towards it...\n"
                                                      "👀 Looking at cursor (distance: 50px, state: idle)\n");
}

} // namespace
