#include "app/heartbeat.h"
#include "behavior/behavior_manager.h"
#include "catalogue/config.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int TICK_MS = BehaviorManager::TICK_MS;

// A pet as the heartbeat sees it: moving or resting for a number of ticks,
// with a picture that changes or stands still.
class CountingPet final : public HeartbeatClient {
public:
    void run_behaviour_ticks(int ticks) override
    {
        ticks_run += ticks;
        ++batches;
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
    int frames = 0;
};

// Lets the heartbeat serve its members for about that long.
void run_for(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The one heartbeat of these tests, as a program has one.
Heartbeat &heartbeat()
{
    static Heartbeat shared;
    return shared;
}

struct Joined {
    explicit Joined(CountingPet &pet) : pet(pet) { heartbeat().join(pet); }
    ~Joined() { heartbeat().leave(pet); }
    CountingPet &pet;
};

TEST(Heartbeat, EveryPetKeepsItsTicksWhetherItMovesOrSleepsThroughThem)
{
    CountingPet walker;
    walker.moving = true;
    CountingPet sleeper;
    sleeper.resting_ticks = 10;
    QElapsedTimer elapsed;
    elapsed.start();
    {
        Joined walking(walker), sleeping(sleeper);
        run_for(1600);
    }
    const int expected = int(elapsed.elapsed() / TICK_MS);
    for (const CountingPet *pet : {&walker, &sleeper}) {
        EXPECT_GE(pet->ticks_run, expected - 12) << "a tick is never lost";
        EXPECT_LE(pet->ticks_run, expected + 1);
    }
    EXPECT_GE(walker.batches, walker.ticks_run / 2) << "a moving pet is served tick by tick";
    EXPECT_LE(sleeper.batches, sleeper.ticks_run / 10 + 1) << "a resting pet wakes only when something is due";
    EXPECT_GE(sleeper.ticks_run, sleeper.batches * 10 - 10);
}

TEST(Heartbeat, AStillPictureWakesNobodyAndAnAnimatedOneStepsItsFrames)
{
    CountingPet still;
    still.resting_ticks = 1000;
    CountingPet animated;
    animated.resting_ticks = 1000;
    animated.animated = true;
    {
        Joined a(still), b(animated);
        run_for(1200);
    }
    EXPECT_LE(still.batches, 2) << "served at most once a second, to look around";
    EXPECT_GE(animated.frames, 1000 / config::ANIMATION_SPEED);
}

TEST(Heartbeat, AnAnimatedPetAtRestWakesTheProgramOnlyForItsFrames)
{
    // Something due every 7 ticks falls between frames; nothing due for
    // long leaves only the look around at the end of the longest sleep.
    for (const int resting_ticks : {7, 1000}) {
        CountingPet animated;
        animated.resting_ticks = resting_ticks;
        animated.animated = true;
        int beats = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&heartbeat(), &Heartbeat::beaten, [&beats] { ++beats; });
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 caught_up_ms = 0;
        {
            Joined joined(animated);
            run_for(2500);
            // Up to a second of ticks may still be slept through now.
            heartbeat().catch_up(animated);
            caught_up_ms = elapsed.elapsed();
        }
        QObject::disconnect(counting);
        EXPECT_GE(animated.frames, 2000 / config::ANIMATION_SPEED) << resting_ticks;
        // Its first tick may fall between two frames; after that what falls
        // due waits for a frame, and a timer that fires a little early
        // brings no second beat a moment later.
        EXPECT_LE(beats, animated.frames + 1) << resting_ticks;
        EXPECT_GE(animated.ticks_run, int(caught_up_ms / TICK_MS) - 2) << "no tick is lost";
    }
}

TEST(Heartbeat, CatchingUpRunsTheSleptTicksBeforeAChangeFromOutside)
{
    CountingPet sleeper;
    sleeper.resting_ticks = 1000;
    Joined sleeping(sleeper);
    run_for(10 * TICK_MS + 20);
    const int before = sleeper.ticks_run;
    heartbeat().catch_up(sleeper);
    EXPECT_GE(sleeper.ticks_run - before, 9) << "the ticks it slept through, at once";
    heartbeat().catch_up(sleeper);
    EXPECT_LE(sleeper.ticks_run - before, 11) << "and never twice";
}

} // namespace
