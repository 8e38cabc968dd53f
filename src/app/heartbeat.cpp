#include "heartbeat.h"

#include "behavior/behavior_manager.h"
#include "catalogue/config.h"
#include "platform/output.h"
#include "platform/seams.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QTimerEvent>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int TICK_MS = BehaviorManager::TICK_MS;
constexpr qint64 NEVER = std::numeric_limits<qint64>::max();

// The first point of a grid of that period after now. Every pet's ticks and
// frames fall on the program's common grids, so pets that move together
// share their beats instead of each waking the program at a time of its own.
qint64 next_on_grid(qint64 now, int period)
{
    return (now / period + 1) * period;
}

} // namespace

// Every beat as it came, written to the file PIPPALOO_TICK_LOG names when the
// program ends, one line a beat: when it began and how late (ms on the
// heartbeat's clock), how long it took, and how many of the pets moved. The
// probe reads the lines of the seconds it measures, so start-up, when every
// window opens at once, is not taken for the pets' ordinary life.
class Heartbeat::Measurements {
public:
    explicit Measurements(QString path) : path_(std::move(path)) { beats_.reserve(1 << 16); }
    ~Measurements() { write(); }

    void beat(qint64 at_ms, qint64 lateness_ms, qint64 took_ms, int moving, int pets)
    {
        beats_.push_back({at_ms, lateness_ms, took_ms, moving, pets});
    }

private:
    struct Beat {
        qint64 at_ms;
        qint64 lateness_ms;
        qint64 took_ms;
        int moving;
        int pets;
    };
    void write()
    {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            platform::print_line("Could not write the beat measurements to " + path_);
            return;
        }
        QByteArray text = "at_ms late_ms took_ms moving pets\n";
        for (const Beat &beat : beats_)
            text += QByteArray::number(beat.at_ms) + ' ' + QByteArray::number(beat.lateness_ms) + ' ' +
                    QByteArray::number(beat.took_ms) + ' ' + QByteArray::number(beat.moving) + ' ' +
                    QByteArray::number(beat.pets) + '\n';
        file.write(text);
    }

    const QString path_;
    std::vector<Beat> beats_;
};

Heartbeat::Heartbeat(QObject *parent)
    : QObject(parent), world_builder_(config::DEBUG_MODE, config::CLIMB_ON_WINDOWS)
{
    const QString log = qEnvironmentVariable("PIPPALOO_TICK_LOG");
    if (!log.isEmpty())
        measurements_ = new Measurements(log);
}

Heartbeat::~Heartbeat()
{
    delete measurements_;
}

qint64 Heartbeat::now_ms()
{
    return platform::clock().steady_ms();
}

std::optional<qint64> Heartbeat::next_beat_ms() const
{
    if (!timer_)
        return std::nullopt;
    return planned_ms_;
}

void Heartbeat::join(HeartbeatClient &client)
{
    const qint64 now = now_ms();
    const qint64 first_tick = next_on_grid(now, TICK_MS);
    members_.push_back(
        {&client, next_number_++, first_tick, next_on_grid(now, config::ANIMATION_SPEED), first_tick});
    plan_next_beat(now);
}

void Heartbeat::leave(HeartbeatClient &client)
{
    members_.erase(std::remove_if(members_.begin(), members_.end(),
                                  [&client](const Member &member) { return member.client == &client; }),
                   members_.end());
}

std::optional<int> Heartbeat::number_of(const HeartbeatClient &client) const
{
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&client](const Member &member) { return member.client == &client; });
    if (found == members_.end())
        return std::nullopt;
    return found->number;
}

Heartbeat::Member *Heartbeat::member_of(const HeartbeatClient &client)
{
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&client](const Member &member) { return member.client == &client; });
    return found == members_.end() ? nullptr : &*found;
}

const World &Heartbeat::look()
{
    std::vector<PetPlace> places;
    places.reserve(members_.size());
    for (const Member &member : members_) {
        places.push_back(member.client->place());
        places.back().id = member.number;
    }
    return world_builder_.look(std::move(places));
}

void Heartbeat::run_due_ticks(Member &member, qint64 now, const World &world)
{
    if (!ticks_due(member, now))
        return;
    const qint64 due = (now - member.next_tick_ms) / TICK_MS + 1;
    member.next_tick_ms += due * TICK_MS;
    // Last: the ticks may open or close pets, and so move the members.
    member.client->run_behaviour_ticks(int(std::min<qint64>(due, MOST_TICKS_AT_ONCE)), world);
}

void Heartbeat::plan_service(Member &member, qint64 now)
{
    const HeartbeatClient &client = *member.client;
    if (client.moves_every_tick()) {
        member.serve_ms = member.next_tick_ms;
        return;
    }
    // At rest, the ticks until something is due pass unseen and run together.
    const int frame_ms = config::ANIMATION_SPEED;
    const qint64 due_ms = member.next_tick_ms + qint64(client.ticks_until_due() - 1) * TICK_MS;
    const qint64 longest_sleep_end = next_on_grid(now + LONGEST_SLEEP_MS - frame_ms, frame_ms);
    member.serve_ms = std::min(due_ms, longest_sleep_end);
    // While its picture changes, the program wakes on the frame grid anyway:
    // what falls due in between waits for the next frame, a fraction of a
    // second at rest, rather than waking the program once more.
    if (client.next_frame_changes_picture())
        member.serve_ms = next_on_grid(member.serve_ms - 1, frame_ms);
}

void Heartbeat::catch_up(HeartbeatClient &client)
{
    const qint64 now = now_ms();
    Member *member = member_of(client);
    if (member && ticks_due(*member, now))
        run_due_ticks(*member, now, look());
}

void Heartbeat::replan(HeartbeatClient &client)
{
    const qint64 now = now_ms();
    if (Member *member = member_of(client))
        plan_service(*member, now);
    plan_next_beat(now);
}

void Heartbeat::beat()
{
    // A coarse timer may fire a few milliseconds early. What the beat was
    // planned for is due all the same: were it left for the clock to reach,
    // the beat would only plan another one a moment later.
    const qint64 woke_ms = now_ms();
    const qint64 planned_before = planned_ms_;
    const qint64 now = std::max(woke_ms, planned_before);
    int moving = 0;
    if (measurements_) {
        for (const Member &member : members_)
            moving += member.client->moves_every_tick() ? 1 : 0;
    }
    // Looked at once, when the first pet's ticks are due: a beat that only
    // steps frames needs no world.
    const World *world = nullptr;
    this_beat_.clear();
    for (const Member &member : members_)
        this_beat_.push_back(member.client);
    for (HeartbeatClient *client : this_beat_) {
        Member *member = member_of(*client);
        if (!member)
            continue;
        const bool served = now >= member->serve_ms;
        const bool frame_due = now >= member->next_frame_ms;
        if (frame_due) {
            // After a still while (or a new animation speed) back on the grid.
            member->next_frame_ms = next_on_grid(now, config::ANIMATION_SPEED);
        }
        if (served && ticks_due(*member, now)) {
            if (!world)
                world = &look();
            run_due_ticks(*member, now, *world);
        }
        // A client's tick may open or close pets: no member is held across it.
        if (frame_due && member_of(*client))
            client->step_frame();
        if (!member_of(*client))
            continue;
        client->show_changes();
        if (served)
            plan_service(*member_of(*client), now);
    }
    const qint64 done_ms = now_ms();
    plan_next_beat(done_ms);
    if (measurements_)
        measurements_->beat(woke_ms, std::max<qint64>(0, woke_ms - planned_before), done_ms - woke_ms, moving,
                            int(members_.size()));
    emit beaten();
}

void Heartbeat::plan_next_beat(qint64 now)
{
    qint64 next = NEVER;
    for (const Member &member : members_) {
        next = std::min(next, member.serve_ms);
        if (member.client->next_frame_changes_picture())
            next = std::min(next, member.next_frame_ms);
    }
    if (next == NEVER) {
        stop_timer();
        planned_ms_ = -1;
        return;
    }
    planned_ms_ = next;
    // A beat that serves a pet's ticks looks at the world, the pointer with it.
    const auto looks = [next](const Member &member) {
        return member.serve_ms <= next && member.next_tick_ms <= next;
    };
    if (std::any_of(members_.begin(), members_.end(), looks))
        platform::desktop().ask_pointer_ahead();
    const int wait = int(std::max<qint64>(0, next - now));
    // The timer repeats at its last wait, and beats mostly come as far apart
    // as the last two: where it fires about when planned it runs on, since
    // starting it anew costs Qt a timer's unregistering and registering. A
    // coarse timer fires within a twentieth of its wait anyway.
    if (timer_ && std::abs(QAbstractEventDispatcher::instance()->remainingTime(timer_) - wait) <= 1 + wait / 20)
        return;
    stop_timer();
    // A few milliseconds either way do not matter; the system may batch wake-ups.
    timer_ = startTimer(wait, Qt::CoarseTimer);
}

void Heartbeat::stop_timer()
{
    if (timer_)
        killTimer(timer_);
    timer_ = 0;
}

void Heartbeat::timerEvent(QTimerEvent *event)
{
    // A timer of the object's own, not a QTimer: its signal would cost a
    // connection's call at every beat.
    if (event->timerId() == timer_)
        beat();
    else
        QObject::timerEvent(event);
}
