// The X11 window lister's view of the X server, in plain xcb on the
// program's one connection (XcbSession): it reads the windows in batches and
// listens to the root window for changes. Built on Linux only.
#pragma once

#include "platform/x11/connection.h"

#include <memory>

namespace platform {

// Null when no X server answers.
std::unique_ptr<x11::Connection> open_xcb_connection();

} // namespace platform
