// The start-at-login registration of the platform the program was built for;
// the build picks the one source file that defines it.
#pragma once

#include "autostart.h"

namespace platform {
Autostart &system_autostart();
}
