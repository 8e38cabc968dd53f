/*
 * Asks sway for its tree over a new request at each listing, while a separate event stream counts
 * changes. A listing also stores the fullscreen rectangles and the event count it started from,
 * which later tell whether those rectangles are still current.
 */
#include "sway_window_lister.h"

#include "i3_ipc_frame.h"
#include "local_socket_request.h"
#include "sway_tree.h"

#include <utility>

namespace platform::wayland {
namespace {

// sway writes a tree of a few dozen windows in about a millisecond; this
// bounds the wait of the GUI thread on one that hangs.
constexpr int REPLY_TIMEOUT_MS = 250;

bool holds_a_frame(const QByteArray &received)
{
    QByteArray rest = received;
    I3Frame frame;
    // Anything but a partial frame ends the wait, even bytes that are no valid frame.
    return take_i3_frame(rest, frame) != FrameRead::Partial;
}

} // namespace

SwayWindowLister::SwayWindowLister(QString socket_path, std::uint32_t own_pid)
    : socket_path_(std::move(socket_path)), own_pid_(own_pid),
      events_(socket_path_, i3_frame(i3_ipc::SUBSCRIBE, R"(["window","workspace","output"])"))
{
}

std::vector<RawWindow> SwayWindowLister::list_windows() const
{
    events_.open_if_closed();
    // Taken before the request, so an event counted after this point makes the next fullscreen
    // query list again.
    arrivals_at_listing_ = events_.arrivals();
    // Cleared first, so a failed request leaves no rectangles from an older tree.
    fullscreen_.clear();
    std::optional<QByteArray> reply =
        request_reply(socket_path_, i3_frame(i3_ipc::GET_TREE), holds_a_frame, REPLY_TIMEOUT_MS);
    I3Frame frame;
    if (!reply || take_i3_frame(*reply, frame) != FrameRead::Complete || frame.type != i3_ipc::GET_TREE)
        return {};
    std::optional<SwayWindows> windows = read_sway_tree(frame.payload, own_pid_);
    if (!windows)
        return {};
    fullscreen_ = std::move(windows->fullscreen);
    return std::move(windows->shown);
}

std::vector<QRect> SwayWindowLister::active_fullscreen_windows() const
{
    // Before the first listing the stored count is empty and equals no number, so the tree is
    // asked for then too.
    if (arrivals_at_listing_ != events_.arrivals())
        list_windows();
    return fullscreen_;
}

bool SwayWindowLister::tell_active_changes(std::function<void()> changed)
{
    events_.on_arrival(std::move(changed));
    events_.open_if_closed();
    return true;
}

} // namespace platform::wayland
