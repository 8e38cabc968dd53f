// GNOME Shell's window list for this program: its extension, enabled in the
// running shell, or installed and enabled for the next login where the shell
// has not read it yet (GNOME Shell reads its extensions at login only).
#pragma once

#include "platform/seams.h"

#include <memory>

namespace platform::wayland {

// The list the extension pushes; empty (the ground only) until the extension
// runs, which may take a new login: the user is told so once, in one line
// and in the settings dialog. Null, said in one line, where GNOME Shell
// cannot be reached on the bus.
std::unique_ptr<WindowLister> start_gnome_window_source();

} // namespace platform::wayland
