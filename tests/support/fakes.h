// Scripted stand-ins for the platform seams. Each fake installs itself for
// the lifetime of the object and gives the real seam back when it ends.
#pragma once

#include "platform/idle_time.h"
#include "platform/seams.h"

#include <cmath>
#include <deque>
#include <stdexcept>

namespace fakes {

class FakeClock final : public platform::Clock {
public:
    FakeClock() : guard_(*this) {}
    double now_seconds() const override { return now; }
    int local_hour() const override { return hour; }
    QDate local_date() const override { return date; }
    // One clock in a test: moving `now` moves the steady clock with it.
    qint64 steady_ms() const override { return std::llround(now * 1000); }

    double now = 1'000'000.0;
    int hour = 14; // afternoon: no time-of-day rule applies
    QDate date{2026, 12, 15};

private:
    platform::ScopedSeam<platform::Clock> guard_;
};

// Answers from queues filled by the test; an empty queue answers with the
// fallback, so a test scripts only the draws it cares about.
class ScriptedRandom final : public platform::RandomSource {
public:
    ScriptedRandom() : guard_(*this) {}
    double fraction() override
    {
        ++fraction_calls;
        if (fractions.empty())
            return fallback_fraction;
        const double value = fractions.front();
        fractions.pop_front();
        return value;
    }
    int between(int low, int high) override
    {
        ++whole_calls;
        last_range = {low, high};
        if (wholes.empty())
            return low;
        const int value = wholes.front();
        wholes.pop_front();
        if (value < low || value > high)
            throw std::logic_error("scripted whole number outside the asked range");
        return value;
    }

    std::deque<double> fractions;
    std::deque<int> wholes;
    double fallback_fraction = 0.99; // high: probabilistic rules do not fire
    int fraction_calls = 0;
    int whole_calls = 0;
    std::pair<int, int> last_range{0, 0};

private:
    platform::ScopedSeam<platform::RandomSource> guard_;
};

class FakeDesktop final : public platform::Desktop {
public:
    FakeDesktop() : guard_(*this) {}
    int screen_count() const override { return int(screens.size()); }
    QRect screen_geometry(int index) const override
    {
        return index >= 0 && index < int(screens.size()) ? screens[std::size_t(index)] : QRect();
    }
    QRect primary_screen_geometry() const override { return screens.empty() ? QRect() : screens.front(); }
    QPoint cursor_pos() const override { return cursor; }
    void ask_pointer_ahead() const override { ++pointer_asked_ahead; }

    std::vector<QRect> screens{QRect(0, 0, 1920, 1080)}; // the first is the primary
    QPoint cursor{-10000, -10000};                       // far from every pet
    mutable int pointer_asked_ahead = 0;

private:
    platform::ScopedSeam<platform::Desktop> guard_;
};

class FakeWindowLister final : public platform::WindowLister {
public:
    FakeWindowLister() : guard_(*this) {}
    bool can_list_windows() const override { return true; }
    std::vector<platform::RawWindow> list_windows() const override
    {
        ++calls;
        return windows;
    }
    std::uint64_t change_count() const override { return changes; }
    bool tells_every_change() const override { return tells_all_changes; }
    std::vector<QRect> active_fullscreen_windows() const override { return fullscreen; }
    bool tell_active_changes(std::function<void()> told) override
    {
        changed = std::move(told);
        return tells;
    }
    // The active window changed, as a lister that tells says it.
    void tell() const
    {
        if (changed)
            changed();
    }

    std::vector<platform::RawWindow> windows; // topmost first
    std::uint64_t changes = 0;                // a test moves it to tell of a change
    bool tells_all_changes = false;
    std::vector<QRect> fullscreen;            // the active windows that are fullscreen
    bool tells = false;                       // whether it says it tells of active changes
    std::function<void()> changed;            // whom it tells
    mutable int calls = 0;

private:
    platform::ScopedSeam<platform::WindowLister> guard_;
};

// Holds each question until the test answers it, as a desktop on the bus
// answers later; `answer_now` answers every question at once instead.
class FakeIdleTime final : public platform::IdleTime {
public:
    FakeIdleTime() : guard_(*this) {}
    bool can_tell() const override { return tells; }
    void ask(QObject &, Answer answer) override
    {
        ++questions;
        if (answer_now)
            answer(idle_ms);
        else
            waiting.push_back(std::move(answer));
    }
    QString description() const override { return QStringLiteral("a fake"); }
    // Answers the questions waiting, oldest first.
    void answer(std::optional<qint64> idle)
    {
        std::deque<Answer> answers = std::move(waiting);
        waiting.clear();
        for (Answer &pending : answers)
            pending(idle);
    }

    bool tells = true;
    bool answer_now = false;
    std::optional<qint64> idle_ms = 0; // what an answer at once says
    std::deque<Answer> waiting;
    int questions = 0;

private:
    platform::ScopedSeam<platform::IdleTime> guard_;
};

} // namespace fakes
