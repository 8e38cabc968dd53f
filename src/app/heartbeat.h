// The pets' beat. A single timer drives every pet's behaviour ticks and
// animation frames in turn, hands every pet it serves the same World, looked
// at once in that beat, and sleeps for as long as nothing on screen can
// change: a pet that moves gets a tick every 50 ms, a pet at rest only when a
// frame of its picture changes or something is due, and the ticks it slept
// through run together then, so its moods and choices keep their times.
#pragma once

#include "environment/world_builder.h"

#include <QObject>
#include <optional>
#include <vector>

// What the heartbeat asks of a pet window.
class HeartbeatClient {
public:
    virtual ~HeartbeatClient() = default;
    // Runs that many behaviour ticks in a row, in the world of this beat.
    virtual void run_behaviour_ticks(int ticks, const World &world) = 0;
    // Where the pet is, for the world every pet sees; the heartbeat numbers it.
    virtual PetPlace place() const = 0;
    // Whether the pet needs a tick every 50 ms: it moves.
    virtual bool moves_every_tick() const = 0;
    // At rest: ticks that may pass before something is due, at least 1.
    virtual int ticks_until_due() const = 0;
    virtual void step_frame() = 0;
    // Whether the next frame step changes what the window shows.
    virtual bool next_frame_changes_picture() const = 0;
    // Repaints the window when what it shows has changed.
    virtual void show_changes() = 0;
};

// The owner of the pets (PetOwner) holds the program's one heartbeat.
class Heartbeat : public QObject {
    Q_OBJECT
public:
    explicit Heartbeat(QObject *parent = nullptr);
    ~Heartbeat() override;

    // A client joins under a number of its own, never reused while the
    // program runs: the `id` of its place in every world.
    void join(HeartbeatClient &client);
    void leave(HeartbeatClient &client);
    std::optional<int> number_of(const HeartbeatClient &client) const;
    // Runs the ticks a resting client slept through, before something from
    // outside (the user) changes it.
    void catch_up(HeartbeatClient &client);
    // Plans the client's service and the next beat again after a change from
    // outside, which may have set it moving.
    void replan(HeartbeatClient &client);

    // Milliseconds a pet at rest may sleep at most, so the pointer and the
    // windows around it are looked at now and then.
    static constexpr int LONGEST_SLEEP_MS = 1000;
    // Ticks a pet catches up at most after a long pause (a suspended computer).
    static constexpr int MOST_TICKS_AT_ONCE = 40;

    // Serves every member that is due now. The heartbeat's timer calls it;
    // a test calls it itself, with the clock seam set to the time of the beat.
    void beat();
    // When the next beat is planned, on the clock seam's steady clock; empty
    // while nothing on screen can change.
    std::optional<qint64> next_beat_ms() const;
    // The world as the pets saw it last, for a new pet's engine; the same
    // object at every beat, so an engine may keep it.
    const World &world() { return world_builder_.world(); }

signals:
    // After each beat; tests wait for beats.
    void beaten();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    static qint64 now_ms();
    struct Member {
        HeartbeatClient *client;
        int number;
        qint64 next_tick_ms;  // when its next tick falls due
        qint64 next_frame_ms; // when its next frame falls due
        qint64 serve_ms;      // when it must be served: its next tick, or later at rest
    };
    void plan_next_beat(qint64 now);
    void stop_timer();
    // The world now, with every member in it.
    const World &look();
    static bool ticks_due(const Member &member, qint64 now) { return now >= member.next_tick_ms; }
    static void run_due_ticks(Member &member, qint64 now, const World &world);
    static void plan_service(Member &member, qint64 now);
    Member *member_of(const HeartbeatClient &client);
    std::vector<Member> members_;
    std::vector<HeartbeatClient *> this_beat_; // kept to spare an allocation per beat
    int timer_ = 0;                            // the id of the timer that brings the next beat, 0 while none runs
    qint64 planned_ms_ = -1;
    int next_number_ = 1;
    WorldBuilder world_builder_;

    // Kept when PIPPALOO_TICK_LOG names a file, for bench/probe_pets.sh.
    class Measurements;
    Measurements *measurements_ = nullptr;
};
