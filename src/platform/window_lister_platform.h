// The window lister of the platform the program was built for; the build
// picks the one source file that defines it.
#pragma once

#include "seams.h"

namespace platform {
WindowLister &system_window_lister();

// The answer where other programs' windows cannot be listed: the pets see
// only the ground.
WindowLister &no_window_lister();
} // namespace platform
