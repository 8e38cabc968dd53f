// How long the person at the computer has left the keyboard and the mouse
// alone, as the desktop counts it. Some desktops answer over the session
// bus, so a question is asked and its answer comes back later, on the event
// loop; tests put a fake in its place with ScopedSeam<IdleTime>.
#pragma once

#include "seams.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QObject;

namespace platform {

class IdleTime {
public:
    // Milliseconds since the last input, or nothing when the desktop did not answer.
    using Answer = std::function<void(std::optional<qint64>)>;

    virtual ~IdleTime() = default;
    // False where nothing on this desktop tells: the person is never taken
    // to be away, and nobody need ask.
    virtual bool can_tell() const = 0;
    // Asks once. The answer comes at once or later, and never once `context`
    // is gone.
    virtual void ask(QObject &context, Answer answer) = 0;
    // Which source answers and why, for the debug output.
    virtual QString description() const = 0;
};

inline IdleTime &idle_time()
{
    return get<IdleTime>();
}

// The answer of the platform the program was built for; the build picks the
// one source file that defines it.
IdleTime &system_idle_time();

// Where nothing tells: never away.
IdleTime &never_idle(const QString &why);

} // namespace platform
