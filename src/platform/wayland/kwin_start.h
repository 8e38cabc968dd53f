// KDE Plasma's window list for this program: the KWin script shipped with
// it, loaded into KWin for as long as the program runs.
#pragma once

#include "platform/seams.h"

#include <memory>

namespace platform::wayland {

// The list KWin's script sends, once KWin runs the script; null, said in
// one line, where it cannot (no KWin on the bus, no script shipped).
std::unique_ptr<WindowLister> start_kwin_window_source();

} // namespace platform::wayland
