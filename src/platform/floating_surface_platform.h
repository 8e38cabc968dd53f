// The platform's own floating surfaces, where it has them.
#pragma once

#include "platform/floating_surface.h"

namespace platform {

// Null where the platform has none, or they cannot be used in this session.
std::unique_ptr<FloatingSurface> native_floating_surface(QWidget &window, FloatingLayer layer);

} // namespace platform
