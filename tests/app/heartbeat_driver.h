// Plays the heartbeat's timer with a fake clock: each planned beat comes
// exactly when it was planned, and the test decides how much time passes.
#pragma once

#include "app/heartbeat.h"
#include "support/fakes.h"

#include <algorithm>

namespace heartbeat_driver {

inline void set_steady_ms(fakes::FakeClock &clock, qint64 ms)
{
    clock.now = double(ms) / 1000.0;
}

// Serves every beat planned within the next `milliseconds`, then leaves the
// clock at the end of that time.
inline void run_for(Heartbeat &heartbeat, fakes::FakeClock &clock, qint64 milliseconds)
{
    const qint64 end = clock.steady_ms() + milliseconds;
    while (const std::optional<qint64> next = heartbeat.next_beat_ms()) {
        if (*next > end)
            break;
        set_steady_ms(clock, std::max(*next, clock.steady_ms()));
        heartbeat.beat();
    }
    set_steady_ms(clock, end);
}

} // namespace heartbeat_driver
