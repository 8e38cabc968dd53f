// Where the platform offers no list of other programs' windows (macOS as
// built here), the pets see only the ground.
#include "platform/output.h"
#include "platform/window_lister_platform.h"

namespace platform {

WindowLister &system_window_lister()
{
    return no_window_lister();
}

void report_window_source(bool in_detail)
{
    if (in_detail)
        print_line(QStringLiteral("Window list: none on this platform (ground only)"));
}

} // namespace platform
