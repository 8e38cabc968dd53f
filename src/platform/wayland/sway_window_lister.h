// The windows of sway (and other i3-compatible desktops) from its IPC socket:
// the tree asked for at each listing, the window and workspace events counted
// as changes. sway sends no event when a floating window is moved, so the
// pets' scan at the usual interval still finds those moves.
#pragma once

#include "event_stream.h"
#include "platform/seams.h"

#include <optional>

namespace platform::wayland {

class SwayWindowLister final : public WindowLister {
public:
    SwayWindowLister(QString socket_path, std::uint32_t own_pid);

    bool can_list_windows() const override { return true; }
    // Nothing while sway cannot be reached or answers nonsense.
    std::vector<RawWindow> list_windows() const override;
    std::uint64_t change_count() const override { return events_.arrivals(); }
    // As the last tree said, asked for again when sway told of a change since.
    std::vector<QRect> active_fullscreen_windows() const override;
    // At every event sway sends: each may be the one that changed it.
    bool tell_active_changes(std::function<void()> changed) override;

private:
    QString socket_path_;
    std::uint32_t own_pid_;
    // The seam lists from const code; the stream is the listing's bookkeeping.
    mutable EventStream events_;
    mutable std::vector<QRect> fullscreen_;
    mutable std::optional<std::uint64_t> arrivals_at_listing_;
};

} // namespace platform::wayland
