#include "app/heartbeat.h"
#include "behavior/behavior_manager.h"
#include "catalogue/config.h"
#include "heartbeat_driver.h"

#include <gtest/gtest.h>

namespace {

constexpr int TICK_MS = BehaviorManager::TICK_MS;

// A pet as the heartbeat sees it: moving or resting for a number of ticks,
// with a picture that changes or stands still.
class CountingPet final : public HeartbeatClient {
public:
    void run_behaviour_ticks(int ticks, const World &world) override
    {
        ticks_run += ticks;
        ++batches;
        largest_batch = std::max(largest_batch, ticks);
        seen_world = &world;
        seen_at_ms = world.steady_ms;
        seen_pets = world.pets.size();
        seen_numbers.clear();
        for (const PetPlace &place : world.pets)
            seen_numbers.push_back(place.id);
    }
    PetPlace place() const override
    {
        PetPlace place;
        place.type_key = QStringLiteral("cat");
        place.pet = this;
        return place;
    }
    bool moves_every_tick() const override { return moving; }
    int ticks_until_due() const override { return resting_ticks; }
    void step_frame() override { ++frames; }
    bool next_frame_changes_picture() const override { return animated; }
    void show_changes() override {}

    bool moving = false;
    int resting_ticks = 1;
    bool animated = false;
    int ticks_run = 0;
    int batches = 0;
    int largest_batch = 0;
    int frames = 0;
    const World *seen_world = nullptr; // as its last ticks saw it
    qint64 seen_at_ms = -1;
    std::size_t seen_pets = 0;
    std::vector<int> seen_numbers; // the places' numbers, in the world's order
};

struct Joined {
    Joined(Heartbeat &heartbeat, CountingPet &pet) : heartbeat(heartbeat), pet(pet) { heartbeat.join(pet); }
    ~Joined() { heartbeat.leave(pet); }
    Heartbeat &heartbeat;
    CountingPet &pet;
};

// Points of a grid of that period in (from, to]: the ticks or frames that
// fall due in that time.
int grid_points(qint64 from, qint64 to, int period)
{
    return int(to / period - from / period);
}

class HeartbeatTest : public ::testing::Test {
protected:
    void run_for(qint64 milliseconds) { heartbeat_driver::run_for(heartbeat, clock, milliseconds); }
    qint64 now() const { return clock.steady_ms(); }

    fakes::FakeClock clock;
    fakes::FakeDesktop desktop;
    fakes::FakeWindowLister lister;
    Heartbeat heartbeat;
};

TEST_F(HeartbeatTest, EveryPetKeepsItsTicksWhetherItMovesOrSleepsThroughThem)
{
    CountingPet walker;
    walker.moving = true;
    CountingPet sleeper;
    sleeper.resting_ticks = 10;
    const qint64 start = now();
    Joined walking(heartbeat, walker), sleeping(heartbeat, sleeper);
    run_for(1600);
    heartbeat.catch_up(sleeper);

    const int due = grid_points(start, now(), TICK_MS);
    EXPECT_EQ(walker.ticks_run, due) << "a tick is never lost";
    EXPECT_EQ(sleeper.ticks_run, due);
    EXPECT_EQ(walker.batches, due) << "a moving pet is served tick by tick";
    EXPECT_LE(sleeper.batches, due / 10 + 2) << "a resting pet wakes only when something is due";
}

TEST_F(HeartbeatTest, EveryPetOfABeatSeesOneWorldLookedAtOnce)
{
    CountingPet first, second, third;
    for (CountingPet *pet : {&first, &second, &third})
        pet->moving = true;
    Joined a(heartbeat, first), b(heartbeat, second), c(heartbeat, third);
    run_for(TICK_MS);
    ASSERT_EQ(first.batches, 1);
    EXPECT_EQ(lister.calls, 1) << "the windows listed once for all three";
    for (const CountingPet *pet : {&first, &second, &third}) {
        EXPECT_EQ(pet->seen_world, first.seen_world);
        EXPECT_EQ(pet->seen_at_ms, now()) << "the time of this beat";
        EXPECT_EQ(pet->seen_pets, 3u) << "every pet's place in it";
    }

    run_for(10 * TICK_MS);
    EXPECT_EQ(lister.calls, 1) << "no change told: the listing stands";
    lister.changes = 1;
    run_for(TICK_MS);
    EXPECT_EQ(lister.calls, 2) << "listed again at the beat after a change";
}

TEST_F(HeartbeatTest, EveryPetIsNumberedInTheWorldAndALeaversNumberIsNotGivenAgain)
{
    CountingPet first, second, third;
    for (CountingPet *pet : {&first, &second, &third})
        pet->moving = true;
    Joined a(heartbeat, first);
    {
        Joined b(heartbeat, second);
        EXPECT_EQ(heartbeat.number_of(second), 2);
    }
    EXPECT_FALSE(heartbeat.number_of(second)) << "left";
    Joined c(heartbeat, third);
    run_for(TICK_MS);
    EXPECT_EQ(first.seen_numbers, (std::vector<int>{1, 3}));
    EXPECT_EQ(heartbeat.number_of(third), 3);
}

TEST_F(HeartbeatTest, AStillPictureWakesNobodyAndAnAnimatedOneStepsItsFrames)
{
    CountingPet still;
    still.resting_ticks = 1000;
    CountingPet animated;
    animated.resting_ticks = 1000;
    animated.animated = true;
    const qint64 start = now();
    Joined a(heartbeat, still), b(heartbeat, animated);
    run_for(2500);

    EXPECT_LE(still.batches, 3) << "its first tick, then once a second to look around";
    EXPECT_EQ(animated.frames, grid_points(start, now(), config::ANIMATION_SPEED));
}

TEST_F(HeartbeatTest, AnAnimatedPetAtRestWakesTheProgramOnlyForItsFrames)
{
    // Something due every 7 ticks falls between frames; nothing due for
    // long leaves only the look around at the end of the longest sleep.
    for (const int resting_ticks : {7, 1000}) {
        CountingPet animated;
        animated.resting_ticks = resting_ticks;
        animated.animated = true;
        int beats = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&heartbeat, &Heartbeat::beaten, [&beats] { ++beats; });
        const qint64 start = now();
        {
            Joined joined(heartbeat, animated);
            run_for(2500);
            // Up to a second of ticks may still be slept through now.
            heartbeat.catch_up(animated);
        }
        QObject::disconnect(counting);
        EXPECT_EQ(animated.frames, grid_points(start, now(), config::ANIMATION_SPEED)) << resting_ticks;
        // Its first tick may fall between two frames; after that what falls
        // due waits for a frame.
        EXPECT_LE(beats, animated.frames + 1) << resting_ticks;
        EXPECT_EQ(animated.ticks_run, grid_points(start, now(), TICK_MS)) << "no tick is lost";
    }
}

TEST_F(HeartbeatTest, ThePointerIsAskedAheadForEachBeatThatLooksAndNoOther)
{
    // At rest, with frames between its looks around, and walking.
    for (const bool moving : {false, true}) {
        CountingPet pet;
        pet.resting_ticks = 1000;
        pet.animated = true;
        pet.moving = moving;
        desktop.pointer_asked_ahead = 0;
        Joined joined(heartbeat, pet); // plans the first beat
        int looks = 0;
        for (int beat = 0; beat < 60; ++beat) {
            const int asked = desktop.pointer_asked_ahead; // by the plan of this beat
            const int batches = pet.batches;
            heartbeat_driver::set_steady_ms(clock, std::max(*heartbeat.next_beat_ms(), now()));
            desktop.pointer_asked_ahead = 0;
            heartbeat.beat();
            const bool looked = pet.batches > batches;
            looks += looked ? 1 : 0;
            EXPECT_EQ(asked, looked ? 1 : 0) << "moving " << moving << ", beat " << beat;
        }
        EXPECT_GE(looks, moving ? 60 : 2) << moving;
    }
}

TEST_F(HeartbeatTest, CatchingUpRunsTheSleptTicksBeforeAChangeFromOutside)
{
    CountingPet sleeper;
    sleeper.resting_ticks = 1000;
    const qint64 start = now();
    Joined sleeping(heartbeat, sleeper);
    run_for(10 * TICK_MS + 20);
    heartbeat.catch_up(sleeper);
    EXPECT_EQ(sleeper.ticks_run, grid_points(start, now(), TICK_MS)) << "the ticks it slept through, at once";
    const int caught_up = sleeper.ticks_run;
    heartbeat.catch_up(sleeper);
    EXPECT_EQ(sleeper.ticks_run, caught_up) << "and never twice";
}

TEST_F(HeartbeatTest, ABeatThatComesEarlyServesWhatItWasPlannedFor)
{
    CountingPet walker;
    walker.moving = true;
    Joined walking(heartbeat, walker);
    const qint64 planned = *heartbeat.next_beat_ms();
    // A coarse timer may wake the program a few milliseconds before its time.
    heartbeat_driver::set_steady_ms(clock, planned - 3);
    heartbeat.beat();
    EXPECT_EQ(walker.ticks_run, 1);
    EXPECT_EQ(*heartbeat.next_beat_ms(), planned + TICK_MS) << "not a second beat a moment later";
}

TEST_F(HeartbeatTest, AfterALongPauseAPetRunsAtMostABoundedBatchOfTicks)
{
    // A suspended computer, or a program stopped in a debugger: the pets go
    // on from where they were instead of living the whole pause at once.
    CountingPet walker;
    walker.moving = true;
    Joined walking(heartbeat, walker);
    heartbeat_driver::set_steady_ms(clock, *heartbeat.next_beat_ms() + 60'000);
    heartbeat.beat();
    EXPECT_EQ(walker.largest_batch, Heartbeat::MOST_TICKS_AT_ONCE);
    EXPECT_EQ(*heartbeat.next_beat_ms(), clock.steady_ms() / TICK_MS * TICK_MS + TICK_MS)
        << "back on the tick grid right after the pause";
}

TEST_F(HeartbeatTest, NothingIsPlannedOnceTheLastPetLeaves)
{
    CountingPet walker;
    walker.moving = true;
    {
        Joined walking(heartbeat, walker);
        EXPECT_TRUE(heartbeat.next_beat_ms());
    }
    run_for(TICK_MS);
    EXPECT_FALSE(heartbeat.next_beat_ms());
}

} // namespace
