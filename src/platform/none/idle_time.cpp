// Where the platform is not asked how long the person has been away (macOS
// as built here), the pets never nap for it.
#include "platform/idle_time.h"

namespace platform {

IdleTime &system_idle_time()
{
    return never_idle(QStringLiteral("this platform is not asked"));
}

} // namespace platform
