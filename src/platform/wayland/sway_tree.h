// sway's GET_TREE reply turned into the windows a person sees, topmost first,
// each with the rectangle it shows: its container with the title bar, which
// sway draws itself (there is no X frame around a native window).
#pragma once

#include "platform/seams.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace platform::wayland {

struct SwayWindows {
    std::vector<RawWindow> shown; // topmost first
    // The shown windows that are fullscreen: each fills its output, over
    // everything else on it, as the window of that output's workspace.
    std::vector<QRect> fullscreen;
};

// Nothing when the reply is no tree; the windows of process own_pid are left out.
std::optional<SwayWindows> read_sway_tree(const QByteArray &tree, std::uint32_t own_pid);

} // namespace platform::wayland
