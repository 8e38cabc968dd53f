// Hyprland's replies to j/monitors and j/clients turned into the windows a
// person sees, topmost first. Hyprland gives no stacking order: a special
// workspace shows over the monitor's own, a fullscreen window covers its
// workspace, floating windows float over tiled ones, the one focused last
// on top.
#pragma once

#include "platform/seams.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace platform::wayland {

// Nothing when either reply is not what Hyprland sends; the windows of
// process own_pid are left out.
std::optional<std::vector<RawWindow>> hyprland_visible_windows(const QByteArray &monitors,
                                                               const QByteArray &clients, std::uint32_t own_pid);

} // namespace platform::wayland
