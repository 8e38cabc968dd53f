// The window lister of the platform the program was built for; the build
// picks the one source file that defines it.
#pragma once

#include "seams.h"

namespace platform {
WindowLister &system_window_lister();

// Says which source lists the windows and why, when asked in detail (the
// debug switch); without, only where the desktop shares no list, so the user
// knows why the pets stay on the ground. Call it once the application runs.
void report_window_source(bool in_detail);

// The answer where other programs' windows cannot be listed: the pets see
// only the ground.
WindowLister &no_window_lister();
} // namespace platform
