#include "platform/x11/listing_rules.h"

#include <algorithm>
#include <unordered_map>

namespace platform {
namespace {

using x11::ClientWindow;
using x11::WindowId;
using x11::WindowType;

// Panels, the desktop background, menus, tool tips, pop-up notes and splash
// screens are no windows a pet could sensibly stand on.
bool is_excluded_type(const std::vector<WindowType> &types)
{
    // The list is in order of preference; the first type understood counts.
    const auto known =
        std::find_if(types.begin(), types.end(), [](WindowType t) { return t != WindowType::Unknown; });
    if (known == types.end())
        return false;
    switch (*known) {
    case WindowType::Dock:
    case WindowType::Desktop:
    case WindowType::Notification:
    case WindowType::Tooltip:
    case WindowType::Menu:
    case WindowType::DropdownMenu:
    case WindowType::PopupMenu:
    case WindowType::Splash:
        return true;
    default:
        return false;
    }
}

// The client area grown by the window manager's decorations and shrunk by
// the invisible shadow a client-decorated window draws around itself.
QRect seen_rect(const ClientWindow &window)
{
    QRect rect = window.client_rect;
    if (const auto &frame = window.frame_extents)
        rect.adjust(-frame->left, -frame->top, frame->right, frame->bottom);
    if (const auto &shadow = window.gtk_frame_extents)
        rect.adjust(shadow->left, shadow->top, -shadow->right, -shadow->bottom);
    return rect;
}

QString title_of(const ClientWindow &window)
{
    if (window.net_wm_name && !window.net_wm_name->isEmpty())
        return *window.net_wm_name;
    return window.wm_name.value_or(QString());
}

// The windows to read, in the order of the source they came from.
std::vector<WindowId> windows_to_read(x11::Connection &connection, const x11::RootState &root)
{
    if (root.client_list_stacking)
        return *root.client_list_stacking;
    if (root.client_list)
        return *root.client_list;
    // No window manager keeps the EWMH client lists: every child of the root,
    // among them the pets' own windows and other programs' pop-ups, which are
    // weeded out with one question each rather than read in full.
    return connection.viewable_managed(root.root_children);
}

// Topmost first. The stacking list and the root's children are bottom to
// top; the plain client list is in order of mapping, so its windows take the
// place of their frames among the root's children.
void put_topmost_first(std::vector<ClientWindow> &windows, const x11::RootState &root)
{
    if (root.client_list_stacking || !root.client_list) {
        std::reverse(windows.begin(), windows.end());
        return;
    }
    std::unordered_map<WindowId, int> height;
    for (std::size_t i = 0; i < root.root_children.size(); ++i)
        height[root.root_children[i]] = int(i);
    const auto height_of = [&height](const ClientWindow &window) {
        const auto found = height.find(window.frame);
        return found == height.end() ? -1 : found->second;
    };
    std::stable_sort(windows.begin(), windows.end(), [&height_of](const ClientWindow &a, const ClientWindow &b) {
        return height_of(a) > height_of(b);
    });
}

} // namespace

X11WindowLister::X11WindowLister(Connect connect, std::uint32_t own_pid)
    : connect_(std::move(connect)), own_pid_(own_pid)
{
}

x11::Connection *X11WindowLister::live_connection() const
{
    if (connection_ && !connection_->is_alive())
        drop_connection();
    if (!connection_) {
        connection_ = connect_();
        if (connection_)
            hear_arrivals();
    }
    return connection_ && connection_->is_alive() ? connection_.get() : nullptr;
}

void X11WindowLister::hear_arrivals() const
{
    if (!active_changed_) {
        connection_->on_arrival({});
        return;
    }
    connection_->on_arrival([this](const x11::DesktopEvent &event) {
        if (touches_active(event))
            active_changed_();
    });
}

bool X11WindowLister::tell_active_changes(std::function<void()> changed)
{
    active_changed_ = std::move(changed);
    if (connection_)
        hear_arrivals();
    return true;
}

void X11WindowLister::drop_connection() const
{
    connection_.reset();
    listed_.clear();
    active_ = active_frame_ = 0;
    active_fullscreen_.reset();
    active_stale_ = true;
    // What was listed may be gone with the server; callers look again.
    ++changes_;
}

bool X11WindowLister::is_shown(const ClientWindow &window, std::optional<std::uint32_t> current_desktop) const
{
    if (!window.viewable || window.override_redirect || window.hidden)
        return false;
    if (window.pid == own_pid_)
        return false;
    if (window.desktop && current_desktop && *window.desktop != x11::ALL_DESKTOPS &&
        *window.desktop != *current_desktop)
        return false;
    return !is_excluded_type(window.types);
}

std::vector<RawWindow> X11WindowLister::list_windows() const
{
    listed_.clear();
    x11::Connection *connection = live_connection();
    if (!connection)
        return {};
    const x11::RootState root = connection->read_root();
    const std::vector<WindowId> read = windows_to_read(*connection, root);
    std::vector<ClientWindow> clients = connection->read_windows(read);
    // Any of them may turn up in the next listing, or leave it, by a change
    // of what was read of it: a new title, a state, another workspace.
    connection->watch_properties(read);
    if (!connection->is_alive()) {
        drop_connection();
        return {};
    }
    put_topmost_first(clients, root);

    std::vector<RawWindow> windows;
    for (const ClientWindow &client : clients) {
        if (!is_shown(client, root.current_desktop))
            continue;
        windows.push_back({client.id, true, seen_rect(client), title_of(client)});
        listed_.insert(client.id);
        listed_.insert(client.frame);
    }
    return windows;
}

bool X11WindowLister::matters(const x11::DesktopEvent &event) const
{
    using Kind = x11::DesktopEvent::Kind;
    switch (event.kind) {
    case Kind::WindowListChanged:
        return true;
    case Kind::Mapped:
        // Override-redirect windows are menus, tool tips and our own pets.
        return !event.override_redirect;
    case Kind::Configured:
    case Kind::Unmapped:
    case Kind::Destroyed:
        // Only windows the pets know of: the pets' own windows move all the time.
        return listed_.count(event.window) > 0;
    case Kind::StateChanged:
    case Kind::PropertyChanged:
        // What the listing read of a window it read: it may hide the window
        // without unmapping it, show it on this workspace, or retitle it.
        return true;
    case Kind::ActiveWindowChanged:
        // Focus alone moves no edge.
        return false;
    }
    return false;
}

bool X11WindowLister::touches_active(const x11::DesktopEvent &event) const
{
    using Kind = x11::DesktopEvent::Kind;
    switch (event.kind) {
    case Kind::ActiveWindowChanged:
    case Kind::WindowListChanged: // another workspace shows, or the window was minimized
        return true;
    case Kind::StateChanged:
    case Kind::Configured:
    case Kind::Unmapped:
    case Kind::Destroyed:
        // A window manager may resize a window to fill the screen before or
        // after it says so in the window's state.
        return active_ != 0 && (event.window == active_ || event.window == active_frame_);
    case Kind::Mapped:
    case Kind::PropertyChanged:
        return false;
    }
    return false;
}

void X11WindowLister::absorb_events(x11::Connection &connection) const
{
    bool changed = false;
    for (const x11::DesktopEvent &event : connection.take_events()) {
        changed = changed || matters(event);
        active_stale_ = active_stale_ || touches_active(event);
    }
    if (changed)
        ++changes_;
}

std::uint64_t X11WindowLister::change_count() const
{
    if (!connection_)
        return changes_;
    if (!connection_->is_alive()) {
        drop_connection();
        return changes_;
    }
    absorb_events(*connection_);
    return changes_;
}

void X11WindowLister::read_active_window(x11::Connection &connection) const
{
    active_fullscreen_.reset();
    active_ = connection.read_active_window().value_or(0);
    // Followed before it is read, so a change made in between is not missed.
    connection.follow_window(active_);
    active_frame_ = 0;
    if (active_ == 0)
        return;
    const std::vector<ClientWindow> read = connection.read_windows({active_});
    if (read.empty())
        return;
    const ClientWindow &window = read.front();
    active_frame_ = window.frame;
    if (window.fullscreen && window.viewable && !window.hidden && !window.override_redirect)
        active_fullscreen_ = seen_rect(window);
}

std::vector<QRect> X11WindowLister::active_fullscreen_windows() const
{
    x11::Connection *connection = live_connection();
    if (!connection)
        return {};
    absorb_events(*connection);
    if (active_stale_) {
        read_active_window(*connection);
        if (!connection->is_alive()) {
            drop_connection();
            return {};
        }
        active_stale_ = false;
    }
    if (!active_fullscreen_)
        return {};
    return {*active_fullscreen_};
}

} // namespace platform
