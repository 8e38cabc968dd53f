// Where the platform offers no list of other programs' windows (macOS as
// built here), the pets see only the ground.
#include "window_lister_platform.h"

namespace platform {

WindowLister &system_window_lister()
{
    return no_window_lister();
}

} // namespace platform
