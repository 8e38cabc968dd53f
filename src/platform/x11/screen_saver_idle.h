// The idle time the X server counts (the MIT-SCREEN-SAVER extension): the
// milliseconds since its last keyboard or pointer input, on a connection of
// its own to the server DISPLAY names. Built on Linux only.
#pragma once

#include "platform/idle_time.h"

#include <memory>

namespace platform {

class ScreenSaverIdle final : public IdleTime {
public:
    ScreenSaverIdle();
    ~ScreenSaverIdle() override;

    bool can_tell() const override { return true; }
    // One round trip, answered at once. A lost connection answers nothing
    // and is opened again at the next question.
    void ask(QObject &context, Answer answer) override;
    QString description() const override;

    // The milliseconds, or nothing where the server cannot be reached or
    // has no such extension.
    std::optional<qint64> idle_ms();

private:
    struct Server;
    std::unique_ptr<Server> server_;
};

} // namespace platform
