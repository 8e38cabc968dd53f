// The rules of listing windows on X11: which windows a person sees, the
// rectangle they see of each, which events mean the desktop changed, and
// whether the active window fills its screen.
// The server is reached through an x11::Connection, opened when first needed
// and opened again after it was lost.
#pragma once

#include "platform/seams.h"
#include "platform/x11/connection.h"

#include <functional>
#include <memory>
#include <unordered_set>

namespace platform {

class X11WindowLister final : public WindowLister {
public:
    // `connect` answers null when no server can be reached; `own_pid` marks
    // the windows of this process, which are never listed.
    using Connect = std::function<std::unique_ptr<x11::Connection>()>;
    X11WindowLister(Connect connect, std::uint32_t own_pid);

    bool can_list_windows() const override { return true; }
    std::vector<RawWindow> list_windows() const override;
    std::uint64_t change_count() const override;
    // While connected: the server tells of every change of the windows a
    // listing read and of the lists that name them.
    bool tells_every_change() const override { return connection_ && connection_->is_alive(); }
    // The active window, when it is fullscreen and shown. Read again only
    // after the events said the active window, its state or its place
    // changed; otherwise it costs no round trip to the server.
    std::vector<QRect> active_fullscreen_windows() const override;
    // Told by the events that touch the active window, as they arrive.
    bool tell_active_changes(std::function<void()> changed) override;

private:
    x11::Connection *live_connection() const;
    void drop_connection() const;
    // Hands the connection what hears its events as they arrive.
    void hear_arrivals() const;
    bool is_shown(const x11::ClientWindow &window, std::optional<std::uint32_t> current_desktop) const;
    bool matters(const x11::DesktopEvent &event) const;
    bool touches_active(const x11::DesktopEvent &event) const;
    // Reads the events that arrived, counting a change and marking the
    // active window for reading again as they say.
    void absorb_events(x11::Connection &connection) const;
    void read_active_window(x11::Connection &connection) const;

    Connect connect_;
    std::uint32_t own_pid_;
    // The seam lists from const code; what it remembers between calls is
    // bookkeeping of the listing, not state a caller sees.
    mutable std::unique_ptr<x11::Connection> connection_;
    mutable std::unordered_set<x11::WindowId> listed_; // last listing's windows and their frames
    mutable std::uint64_t changes_ = 0;
    // The active window as last read, and its frame.
    mutable x11::WindowId active_ = 0;
    mutable x11::WindowId active_frame_ = 0;
    mutable std::optional<QRect> active_fullscreen_;
    mutable bool active_stale_ = true;
    std::function<void()> active_changed_;
};

} // namespace platform
