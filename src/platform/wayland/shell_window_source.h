// The window list of a Wayland desktop whose shell the program can ask
// (KDE Plasma's KWin, GNOME Shell), chosen from the session the program
// runs in.
#pragma once

#include "platform/seams.h"

#include <QString>

namespace platform {

// The desktop the session names, as far as the shells served here go.
enum class ShellDesktop { none, kde, gnome };

// From XDG_CURRENT_DESKTOP (a colon-separated list) and WAYLAND_DISPLAY: a
// shell serves only its own Wayland session; on X11 the X list is complete.
ShellDesktop shell_desktop(const QString &current_desktop, const QString &wayland_display);

// The shell's source for this session, started at the first call; null
// where no shell source serves, and the program falls back to the X11 list.
WindowLister *shell_window_source();

} // namespace platform
