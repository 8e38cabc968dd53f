/*
 * Checks the parts of the engine that all species share: starting moods, the mood clock and its
 * weighted pick, the rules for night and morning, the life of an activity, debug output, and the
 * answers given to a caller that wants to sleep. Most tests script the next random numbers, set a
 * timer close to its end and call one update method, so that a single step shows the rule. Others
 * run whole ticks, where the order of the steps inside a tick counts. Scripted numbers are used up
 * in order, so they are set after make_engine(), whose own draws would otherwise take them.
 */
#include "engine_fixture.h"

#include <functional>

#include <cmath>

namespace {

using CoreTest = EngineTest;

TEST_F(CoreTest, EachSpeciesStartsWithItsOwnMoods)
{
    struct Row {
        const char *type;
        const char *animal_type;
        bool can_fly;
        // The order matters: the first mood is the one the engine starts in.
        QStringList moods;
    };
    const std::vector<Row> rows = {
        {"black_cat", "cat", false, {"happy", "sleepy", "playful", "sad"}},
        {"farm_horse", "horse", false, {"calm", "sleepy", "energetic"}},
        {"brown_cow", "cow", false, {"peaceful", "sleepy", "grazing"}},
        {"crow", "bird", true, {"perched", "active", "chirping"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        make_engine(row.type);
        EXPECT_EQ(engine->animal_type, row.animal_type);
        EXPECT_EQ(engine->can_fly, row.can_fly);
        EXPECT_EQ(engine->moods, row.moods);
        EXPECT_EQ(engine->current_mood, row.moods.front());
        EXPECT_EQ(engine->state, "idle");
        EXPECT_FALSE(engine->current_activity.has_value());
    }
}

TEST_F(CoreTest, APetTypeWithoutASpeciesLivesAsACat)
{
    make_engine("black_cat");
    pet->type.animal_type.clear(); // an entry that names no species
    // The species is read when an engine is constructed, so a second engine on the same pet is
    // needed to see the cleared entry; the fixture's own keeps what it read before.
    BehaviorManager stray(*pet, world);
    EXPECT_EQ(stray.animal_type, "cat");
    EXPECT_FALSE(stray.can_fly);
    EXPECT_EQ(stray.current_mood, "happy");
}

TEST_F(CoreTest, MoodDurationIsDrawnFromTheConfiguredRange)
{
    make_engine("black_cat");
    // Scripted before the constructor runs, since that is where the duration is drawn.
    random.wholes = {23456};
    BehaviorManager fresh(*pet, world);
    EXPECT_EQ(fresh.mood_duration, 23456);
    EXPECT_EQ(random.last_range, (std::pair<int, int>{config::MOOD_DURATION_MIN, config::MOOD_DURATION_MAX}));
}

TEST_F(CoreTest, WeightedMoodPickFollowsTheRunningSums)
{
    struct Row {
        const char *type;
        double draw;
        const char *mood;
    };
    const std::vector<Row> rows = {
        {"black_cat", 0.0, "happy"},     {"black_cat", 0.3999, "happy"}, {"black_cat", 0.4, "sleepy"},
        {"black_cat", 0.5999, "sleepy"}, {"black_cat", 0.6, "playful"},  {"black_cat", 0.8999, "playful"},
        {"black_cat", 0.9, "sad"},       {"black_cat", 0.9999, "sad"},   {"crow", 0.4, "active"},
        {"crow", 0.8, "chirping"},       {"farm_horse", 0.5, "sleepy"},  {"brown_cow", 0.8, "grazing"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.draw);
        make_engine(row.type);
        // A name that is no mood of the pet, so that a pick of the first mood is seen as a change
        // too.
        engine->current_mood = QStringLiteral("none yet");
        // With the duration at one tick, a single update_mood() reaches it and makes the pick.
        engine->mood_duration = TICK;
        random.fractions = {row.draw};
        engine->update_mood();
        EXPECT_EQ(engine->current_mood, row.mood);
    }
}

TEST_F(CoreTest, MoodChangeToTheSameMoodStillRestartsTheClockAndAnimates)
{
    make_engine("mochi");
    ASSERT_EQ(engine->current_mood, "happy");
    engine->mood_duration = 1000;
    // One tick brings the timer to exactly 1000, which is enough for the change: reaching the
    // duration counts, not passing it.
    engine->mood_timer = 950;
    random.fractions = {0.0};   // "happy" again
    random.wholes = {12345, 1}; // the new duration, then the second available happy animation
    engine->update_mood();

    EXPECT_EQ(engine->current_mood, "happy");
    EXPECT_EQ(engine->mood_timer, 0);
    EXPECT_EQ(engine->mood_duration, 12345);
    // Mochi has "excited", "dance" and "waiting" of the happy candidates.
    EXPECT_EQ(engine->current_activity, "dance");
    EXPECT_EQ(engine->activity_duration, 3000);
    // The last whole-number draw is the index among the three candidates the pet has, so the range
    // ends at 2 and the scripted 1 gives "dance". The duration must be drawn before it, or the two
    // scripted numbers would change places.
    EXPECT_EQ(random.last_range, (std::pair<int, int>{0, 2}));
}

TEST_F(CoreTest, MoodLastsItsDurationRoundedUpToWholeTicks)
{
    make_engine("crow"); // bird moods start no animation
    engine->mood_duration = 1020;
    int calls = 0;
    // The timer is zero before the first call as well as after the change, so the condition can be
    // tested only after a call.
    do {
        engine->update_mood();
        ++calls;
    } while (engine->mood_timer != 0);
    // 1020 ms are 20.4 ticks: after 20 calls the timer stands at 1000, and the 21st passes the
    // duration.
    EXPECT_EQ(calls, 21);
}

TEST_F(CoreTest, NightMakesPetsSleepyOnOneTickInAHundred)
{
    struct Row {
        const char *type;
        int hour;
        const char *mood_before;
        double draw;
        const char *mood_after;
        // Empty where no sleepy animation is expected to start.
        std::optional<int> sleepy_activity_ms;
        // Whether a random number is taken at all. By day, or when the pet is already sleepy, the
        // rule ends before the draw.
        bool draws;
    };
    // Hours 22 and 5 still belong to the night, 21 and 6 do not. The chance is strict: 0.0099
    // turns the pet sleepy and 0.01 leaves it as it was.
    const std::vector<Row> rows = {
        {"mochi", 23, "happy", 0.0099, "sleepy", 4000, true},
        {"mochi", 23, "happy", 0.01, "happy", std::nullopt, true},
        {"mochi", 22, "happy", 0.0, "sleepy", 4000, true},
        {"mochi", 5, "happy", 0.0, "sleepy", 4000, true},
        {"mochi", 6, "happy", 0.0, "happy", std::nullopt, false},
        {"mochi", 21, "happy", 0.0, "happy", std::nullopt, false},
        {"mochi", 23, "sleepy", 0.0, "sleepy", std::nullopt, false},
        {"crow", 23, "perched", 0.0, "sleepy", std::nullopt, true}, // birds have no sleepy animation
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << " at " << row.hour << " draw " << row.draw);
        make_engine(row.type);
        world.local_hour = row.hour;
        engine->current_mood = row.mood_before;
        // The night rule replaces the mood without restarting its clock, so the sleepy mood lasts
        // only for what was left of the old one; the 500 must come through unchanged.
        const int mood_timer = engine->mood_timer = 500;
        random.fractions = {row.draw};
        // Building the engine may have drawn numbers too, so the draws are counted as a
        // difference.
        const int draws_before = random.fraction_calls;
        engine->apply_time_based_behavior();

        EXPECT_EQ(engine->current_mood, row.mood_after);
        EXPECT_EQ(random.fraction_calls - draws_before, row.draws ? 1 : 0);
        EXPECT_EQ(engine->current_activity.has_value(), row.sleepy_activity_ms.has_value());
        if (row.sleepy_activity_ms) {
            EXPECT_EQ(engine->activity_duration, *row.sleepy_activity_ms);
        }
        EXPECT_EQ(engine->mood_timer, mood_timer);
        // Rows that expect no draw leave their number in the script; without this the next
        // make_engine() could take it.
        random.fractions.clear();
    }
}

TEST_F(CoreTest, MorningRaisesEnergyUpToExactlyOneHundred)
{
    struct Row {
        int hour;
        double before;
        double after;
    };
    // A call adds 0.1 from hour 6 through 11. At 99.95 the sum would be 100.05 and is held at 100.
    const std::vector<Row> rows = {
        {6, 50.0, 50.1}, {11, 50.0, 50.1}, {12, 50.0, 50.0}, {5, 50.0, 50.0}, {9, 99.95, 100.0}, {9, 100.0, 100.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.hour << "h from " << row.before);
        make_engine("black_cat");
        world.local_hour = row.hour;
        random.fallback_fraction = 0.5; // no night rule fires
        pet->pet_stats.energy = row.before;
        engine->apply_time_based_behavior();
        EXPECT_DOUBLE_EQ(pet->pet_stats.energy, row.after);
    }
}

TEST_F(CoreTest, UnavailableActivityLeavesTheRunningOneUntouched)
{
    make_engine("black_cat");
    ASSERT_TRUE(engine->start_activity("sleep", 6000));
    // One step moves the timer off zero, so that a restart by the refused call below would show.
    engine->update_activity();

    EXPECT_FALSE(engine->start_activity("dance", 4000));
    EXPECT_EQ(engine->current_activity, "sleep");
    EXPECT_EQ(engine->activity_timer, TICK);
    EXPECT_EQ(engine->activity_duration, 6000);
    EXPECT_EQ(engine->state, "activity");
    EXPECT_EQ(sprite().current_animation, "sleep");
}

TEST_F(CoreTest, WalkActivityWorksForEveryTypeWithItsOwnWalkAnimation)
{
    struct Row {
        const char *type;
        const char *walk_animation;
    };
    for (const Row &row : {Row{"mochi", "run"}, Row{"black_cat", "run"}, Row{"farm_horse", "run"},
                           Row{"brown_cow", "run"}, Row{"crow", "walk"}}) {
        SCOPED_TRACE(row.type);
        make_engine(row.type);
        // The pet gets both "run" and "walk", so the animation seen is the species' choice and not
        // the only one there is.
        pet->give_animations({{"idle", 4}, {"run", 4}, {"walk", 4}});
        ASSERT_TRUE(engine->start_activity("walk", 1234));
        EXPECT_EQ(engine->current_activity, "walk");
        EXPECT_EQ(engine->state, "activity");
        EXPECT_EQ(engine->activity_duration, 1234);
        EXPECT_EQ(sprite().current_animation, row.walk_animation);
    }
}

TEST_F(CoreTest, ActivityEndsOnTheCeilingOfItsDurationInTicks)
{
    make_engine("black_cat");
    // 2525 is the one duration that is no whole number of ticks: 50.5, so it takes 51 calls.
    for (const int duration : {50, 2500, 2525, 3500, 4000}) {
        SCOPED_TRACE(duration);
        engine->start_activity("sleep", duration);
        int calls = 0;
        while (engine->current_activity) {
            engine->update_activity();
            ++calls;
        }
        EXPECT_EQ(calls, int(std::ceil(duration / 50.0)));
        EXPECT_EQ(engine->state, "idle");
        EXPECT_EQ(engine->wander_timer, 0);
        EXPECT_EQ(sprite().current_animation, "idle");
    }
}

TEST_F(CoreTest, ActivityStartedByAMoodChangeIsAdvancedInThatSameTick)
{
    make_engine("mochi");
    // The first tick both starts the activity and counts its first 50 ms, which makes 80 ticks for
    // 4000 ms; a tick that updated activities before the mood would need 81.
    engine->mood_duration = TICK; // changes on the first tick
    random.fractions = {0.45};    // "sleepy"
    // Ticks run until the 4000 ms sleepy activity has ended.
    const int ticks = tick_until([&] { return !engine->current_activity && engine->mood_timer > 0; }, 500);
    // The mood_timer part of the condition keeps the wait from ending before the mood has changed,
    // when there is no activity yet either.
    EXPECT_EQ(ticks, 80);
}

TEST_F(CoreTest, StopAllActivitiesKeepsAnimationAndMood)
{
    make_engine("crow");
    engine->current_mood = QStringLiteral("active");
    engine->start_flying();
    // The targets and the flight timer must go, or the next flight would start with old values.
    // The sprite is left alone, so "fly" is still showing afterwards.
    engine->stop_all_activities();

    EXPECT_EQ(engine->state, "idle");
    EXPECT_FALSE(engine->current_activity.has_value());
    EXPECT_FALSE(engine->target_x.has_value());
    EXPECT_FALSE(engine->target_y.has_value());
    EXPECT_FALSE(engine->is_flying);
    EXPECT_EQ(engine->flight_timer, 0);
    EXPECT_EQ(sprite().current_animation, "fly");
    EXPECT_EQ(engine->current_mood, "active");
}

TEST_F(CoreTest, DiagnosticLinesOnlyInDebugMode)
{
    make_engine("black_cat");
    testing::internal::CaptureStdout();
    engine->start_activity("sleep", 6000);
    engine->start_activity("happy", 3000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // From here the same engine speaks, so the flag is read when a line is due and not once at
    // construction.
    config::DEBUG_MODE = true;
    testing::internal::CaptureStdout();
    // Built only for the greeting, which the constructor prints; the calls below go to the first
    // engine.
    BehaviorManager second_engine(*pet, world);
    engine->start_activity("attack", 2000);
    engine->start_activity("happy", 3000);
    engine->start_activity("walk", 3000); // says nothing
    // The activity line names the mood of the moment, so this direct change shows up as "sad" in
    // the next one.
    engine->current_mood = QStringLiteral("sad");
    engine->start_activity("idle2", 3000);
    engine->stop_all_activities();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "🐱 Black Cat initialized! Type: cat, Mood: happy\n"
                                                      "⚔️ Activity: attack for 2000ms (mood: happy)\n"
                                                      "⚠️ Animation 'happy' not available for current cat\n"
                                                      "🐱 Activity: idle2 for 3000ms (mood: sad)\n"
                                                      "All activities stopped for pet switch\n");
}

TEST_F(CoreTest, AtRestThePetSaysHowLongItMaySleep)
{
    struct Row {
        const char *name;
        const char *type;
        // Brings the new engine or its pet into the state the row describes, before either
        // question is asked.
        std::function<void(BehaviorManager &, FakePet &)> set_up;
        bool moving;
        int ticks_due;
    };
    // The time left is divided by 50 ms and rounded up: 100 ms before a decision are 2 ticks, and
    // an activity of 420 ms is 8.4 and so 9. The earliest event counts. Mochi's clock at 1990 is
    // ignored, which leaves the 1,000,000 ms of its mood.
    const std::vector<Row> rows = {
        {"standing: the next decision", "black_cat", [](BehaviorManager &, FakePet &) {}, false, 40},
        {"half way to a decision", "black_cat", [](BehaviorManager &e, FakePet &) { e.wander_timer = 1900; },
         false, 2},
        {"an activity ends", "black_cat", [](BehaviorManager &e, FakePet &) { e.start_activity("sleep", 420); },
         false, 9},
        {"the mood changes", "mochi", [](BehaviorManager &e, FakePet &) { e.mood_duration = 500; }, false, 10},
        {"Mochi never decides: its mood", "mochi", [](BehaviorManager &e, FakePet &) { e.wander_timer = 1990; },
         false, 1'000'000 / TICK},
        {"walking", "black_cat",
         [](BehaviorManager &e, FakePet &) {
             e.start_activity("walk", 10000);
             e.target_x = 1500;
         },
         true, 200},
        {"falling", "black_cat", [](BehaviorManager &, FakePet &p) { p.geometry.moveTop(100); }, true, 40},
        {"flying", "crow", [](BehaviorManager &e, FakePet &) { e.start_flying(); }, true, 20},
        {"a bird holding still in the air", "crow", [](BehaviorManager &, FakePet &p) { p.geometry.moveTop(100); },
         false, 20},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        make_engine(row.type);
        row.set_up(*engine, *pet);
        // The two answers are separate. A falling cat still reports the 40 ticks to its decision,
        // so a caller that slept on that number alone would freeze the fall.
        EXPECT_EQ(engine->is_moving(), row.moving);
        EXPECT_EQ(engine->ticks_until_due(), row.ticks_due);
    }
}

} // namespace
