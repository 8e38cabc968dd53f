// Which reading of the pointer to believe when there are two: the window
// system's (under XWayland right only while the pointer is over an X
// program's window, and stuck where it last left one) and the desktop
// shell's last report (right everywhere, but sent only when the pointer
// moves, a little late, and never again once the shell stops sending).
#pragma once

#include "seams.h"

namespace platform {

class PointerChoice {
public:
    // The shell's report, unless the window system's reading has moved since
    // that report was first seen: then the window system has the newer news.
    QPoint choose(const QPoint &window_system, const std::optional<PointerReport> &shell);

private:
    std::optional<std::uint64_t> serial_seen_;
    QPoint window_system_at_report_;
};

} // namespace platform
