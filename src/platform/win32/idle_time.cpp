// On Windows the system keeps the moment of the last input of the session.
#include "platform/idle_time.h"

#include <windows.h>

namespace platform {
namespace {

class LastInputInfo final : public IdleTime {
public:
    bool can_tell() const override { return true; }
    void ask(QObject &, Answer answer) override
    {
        LASTINPUTINFO info{};
        info.cbSize = sizeof(info);
        if (!GetLastInputInfo(&info)) {
            answer(std::nullopt);
            return;
        }
        // Both are the 32-bit tick count: the difference is right across its
        // wrap every 49.7 days.
        const DWORD since = GetTickCount() - info.dwTime;
        answer(qint64(since));
    }
    QString description() const override { return QStringLiteral("Windows' last input of the session"); }
};

} // namespace

IdleTime &system_idle_time()
{
    static LastInputInfo idle;
    return idle;
}

} // namespace platform
