// Windows and macOS float Qt's own widgets: their window systems compose and
// move them without the costs X11 has.
#include "platform/floating_surface_platform.h"

namespace platform {

std::unique_ptr<FloatingSurface> native_floating_surface(QWidget &, FloatingLayer)
{
    return nullptr;
}

} // namespace platform
