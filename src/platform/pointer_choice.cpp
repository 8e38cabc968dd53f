#include "pointer_choice.h"

namespace platform {

QPoint PointerChoice::choose(const QPoint &window_system, const std::optional<PointerReport> &shell)
{
    if (!shell)
        return window_system;
    // The window system's reading is remembered at the first look after a
    // report rather than when the report arrived: a pointer that crossed a
    // pet and went on over a native window leaves the X reading where it
    // left the pet, and that stale place must not count as a move.
    if (serial_seen_ != shell->serial) {
        serial_seen_ = shell->serial;
        window_system_at_report_ = window_system;
        return shell->position;
    }
    return window_system == window_system_at_report_ ? shell->position : window_system;
}

} // namespace platform
