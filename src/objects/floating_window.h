// The window set-up shared by desktop items and particles: small frameless,
// see-through windows that float above the others without taking focus.
#pragma once

class QWidget;

namespace objects {

// Sets the flags and attributes of a floating window on this platform; call
// it before the window is first shown.
void set_up_floating_window(QWidget &window);

} // namespace objects
