// The window set-up shared by desktop items and particles: small frameless,
// see-through windows that float above the others without taking focus.
#pragma once

#include "platform/window_system.h"

class QWidget;

namespace objects {

// Sets the flags and attributes of a floating window on this platform and
// has the window system keep it on top at its layer; call it before the
// window is first shown.
void set_up_floating_window(QWidget &window, platform::FloatingLayer layer);

} // namespace objects
