/*
 * Runs a chain of idle-time questions: each answer goes through the presence rules, which set the
 * wait before the next. The timer is single-shot, so it asks again only after an answer has armed
 * it.
 */
#include "away_watch.h"

#include "catalogue/config.h"
#include "platform/idle_time.h"

AwayWatch::AwayWatch(Listener listener) : listener_(std::move(listener))
{
    timer_.setSingleShot(true);
    // Seconds late do no harm here: a coarse timer lets the system bundle wake-ups.
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &AwayWatch::ask);
}

void AwayWatch::start()
{
    platform::IdleTime &idle = platform::idle_time();
    config::debug_line(QStringLiteral("Idle time: %1").arg(idle.description()));
    if (idle.can_tell())
        ask();
}

void AwayWatch::ask()
{
    platform::idle_time().ask(*this, [this](std::optional<qint64> idle_ms) { take(idle_ms); });
}

void AwayWatch::take(std::optional<qint64> idle_ms)
{
    const napping::Change change = presence_.take(idle_ms);
    // Armed before the listener runs, which can thus already read the new wait.
    timer_.start(int(presence_.next_reading_in_ms()));
    if (change == napping::Change::None)
        return;
    // Only WentAway reads the idle time, so that change must never come with an empty answer.
    config::debug_line(change == napping::Change::WentAway
                           ? QStringLiteral("The person is away (no input for %1 s)").arg(*idle_ms / 1000)
                           : QStringLiteral("The person is back"));
    listener_(change);
}

std::optional<qint64> AwayWatch::next_question_in_ms() const
{
    if (!timer_.isActive())
        return std::nullopt;
    // The whole wait, not what is left: 40 s into a 60 s wait this still gives 60000.
    return timer_.interval();
}
