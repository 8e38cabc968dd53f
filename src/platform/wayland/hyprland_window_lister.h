// The windows of Hyprland from its request socket (j/monitors and j/clients,
// one connection each, closed at once: Hyprland serves that socket on its own
// thread and waits for no one), its event socket's lines counted as changes.
#pragma once

#include "event_stream.h"
#include "platform/seams.h"

namespace platform::wayland {

class HyprlandWindowLister final : public WindowLister {
public:
    // `folder` holds the session's .socket.sock and .socket2.sock.
    HyprlandWindowLister(const QString &folder, std::uint32_t own_pid);

    bool can_list_windows() const override { return true; }
    // Nothing while Hyprland cannot be reached or answers nonsense.
    std::vector<RawWindow> list_windows() const override;
    std::uint64_t change_count() const override { return events_.arrivals(); }

private:
    QString request_socket_;
    std::uint32_t own_pid_;
    // The seam lists from const code; the stream is the listing's bookkeeping.
    mutable EventStream events_;
};

// Where a session's sockets lie: under XDG_RUNTIME_DIR since Hyprland 0.40,
// under /tmp before.
QString hyprland_socket_folder(const QString &runtime_dir, const QString &signature);

} // namespace platform::wayland
