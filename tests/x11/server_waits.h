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

// Runs the event loop until done or out of patience.
inline bool wait_until(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > PATIENCE_MS)
            return false;
        // The program's connections are read when the loop is about to
        // sleep: let it sleep a little.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace server_test
