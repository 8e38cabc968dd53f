// The window system's side of the native floating surfaces: their windows
// are kept above other programs' windows at their layer like the widgets.
#pragma once

#include "platform/window_system.h"

#include <cstdint>

namespace platform::x11 {

void keep_native_floating(std::uint32_t window, FloatingLayer layer);
void forget_native_floating(std::uint32_t window);

} // namespace platform::x11
