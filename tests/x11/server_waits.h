// What the tests against a real X server share: replies that free
// themselves, and a wait that serves Qt's event loop, where the window
// system and the surfaces read their events, until a condition holds.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

namespace server_test {

constexpr int PATIENCE_MS = 5000;

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Lets the event loop sleep that long: the program's connections are read
// when it is about to sleep, as they are in the program.
inline void serve_event_loop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done or out of patience.
inline bool wait_until(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > PATIENCE_MS)
            return false;
        serve_event_loop(20);
    }
    return true;
}

} // namespace server_test
