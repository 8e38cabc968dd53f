// The rules of napping while the person is away, without a pet: when the
// person counts as away and back, when the idle time is next worth asking,
// what a pet does at a tick, and the poses every pet type naps and greets in.
#include "behavior/napping.h"

#include "catalogue/cat_types.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using napping::Change;
using napping::NapStep;
using napping::PresenceWatch;

constexpr qint64 AWAY = napping::AWAY_AFTER_MS;
constexpr qint64 WATCH = napping::WATCH_WHILE_AWAY_MS;

TEST(PresenceWatch, ChangesOnlyWhenTheIdleTimeCrossesTheThreshold)
{
    // One reading fed to the watch and what the watch must say afterwards. An empty idle_ms stands
    // for a desktop that gives no idle time.
    struct Reading {
        std::optional<qint64> idle_ms;
        Change change;
        bool away;
        // The wait is the time left to the threshold, but no less than WATCH: after 10'000 ms idle
        // it is AWAY - 10'000, while at AWAY - 1 it is WATCH and not 1 ms. While away it is WATCH,
        // and without an answer it is RETRY_AFTER_MS.
        qint64 next_in_ms;
    };
    struct Case {
        const char *name;
        std::vector<Reading> readings;
    };
    for (const Case &c : std::vector<Case>{
             {"a person at work is asked again only when they could first be away",
              {{0, Change::None, false, AWAY}, {10'000, Change::None, false, AWAY - 10'000}}},
             {"never asked more often than while away, even just short of the threshold",
              {{AWAY - 1, Change::None, false, WATCH}}},
             {"away at the threshold, back at the first input",
              {{AWAY - 1, Change::None, false, WATCH},
               {AWAY, Change::WentAway, true, WATCH},
               {AWAY + 30'000, Change::None, true, WATCH},
               {40, Change::CameBack, false, AWAY - 40}}},
             {"away from the first reading on (the program started while nobody was there)",
              {{AWAY * 2, Change::WentAway, true, WATCH}}},
             {"a desktop that does not answer counts as the person being there",
              {{AWAY, Change::WentAway, true, WATCH},
               {std::nullopt, Change::CameBack, false, napping::RETRY_AFTER_MS},
               {std::nullopt, Change::None, false, napping::RETRY_AFTER_MS}}},
         }) {
        SCOPED_TRACE(c.name);
        // One watch lives through all readings of a case, because a change depends on the state
        // before it: AWAY gives WentAway, and AWAY + 30'000 right after it gives None. A fresh
        // watch starts as not away, so a first reading of AWAY * 2 already counts as a change.
        PresenceWatch watch;
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "reading " << i);
            const Reading &reading = c.readings[i];
            // take() has to come first, as it updates the state that away() and
            // next_reading_in_ms() report.
            EXPECT_EQ(watch.take(reading.idle_ms), reading.change);
            EXPECT_EQ(watch.away(), reading.away);
            EXPECT_EQ(watch.next_reading_in_ms(), reading.next_in_ms);
        }
    }
}

TEST(NapStep, AFallALeapOrAFlightEndsBeforeThePetLiesDown)
{
    struct Case {
        const char *name;
        napping::NapSituation situation;
        NapStep step;
    };
    // flies, airborne, flight_lands, held, asleep
    for (const Case &c : {
             Case{"a cat on the ground", {false, false, false, true, false}, NapStep::LieDown},
             Case{"a cat falling after a drag", {false, true, false, true, false}, NapStep::Wait},
             Case{"a cat asleep", {false, false, false, true, true}, NapStep::Asleep},
             Case{"a bird on a perch", {true, false, false, true, false}, NapStep::LieDown},
             Case{"a bird asleep on a perch", {true, false, false, true, true}, NapStep::Asleep},
             Case{"a bird flying to a random point", {true, true, false, false, false}, NapStep::Land},
             Case{"a bird gliding down to a hold", {true, true, true, false, false}, NapStep::Wait},
             Case{"a bird hovering where nothing holds it", {true, false, false, false, false}, NapStep::Land},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(napping::nap_step(c.situation), c.step);
    }
}

TEST(NapPoses, EveryPetTypeNapsInAPoseItHasAndBirdsSitStill)
{
    for (const PetTypeEntry &type : CAT_TYPES) {
        SCOPED_TRACE(type.key.toStdString());
        const std::optional<QString> pose = napping::nap_pose(type);
        // Ends the test at a type without a pose, as the checks below dereference it.
        ASSERT_TRUE(pose.has_value());
        EXPECT_TRUE(type.has_animation(*pose));
        // Idle is the nap pose of birds only. For the other types it is refused, so one that lacks
        // a lying pose cannot pass by falling back to idle.
        if (type.is_bird())
            EXPECT_EQ(*pose, "idle");
        else
            EXPECT_NE(*pose, "idle");
        // A greeting is optional: farm_horse has none and is passed over. Where there is one it
        // must differ from the nap pose, so a bird, which naps in idle, cannot greet in idle.
        if (const std::optional<QString> hello = napping::greeting(type)) {
            EXPECT_TRUE(type.has_animation(*hello));
            EXPECT_NE(*hello, *pose);
        }
    }
}

TEST(NapPoses, EachKindOfPetGreetsWithItsNearestHappyAnimation)
{
    struct Case {
        const char *type;
        const char *pose;
        std::optional<QString> greeting;
    };
    for (const Case &c : {
             Case{"mochi", "sleep", QStringLiteral("excited")},
             Case{"black_cat", "sleep", QStringLiteral("jump")},
             Case{"farm_horse", "sleep", std::nullopt},
             Case{"brown_cow", "sleep", QStringLiteral("idle2")},
             Case{"crow", "idle", QStringLiteral("squawk")},
         }) {
        SCOPED_TRACE(c.type);
        const PetTypeEntry &type = *find_cat_type(c.type);
        EXPECT_EQ(napping::nap_pose(type), QString(c.pose));
        // Two optionals are equal when both are empty, so the farm_horse row demands no greeting
        // at all, not an empty name.
        EXPECT_EQ(napping::greeting(type), c.greeting);
    }
}

} // namespace
