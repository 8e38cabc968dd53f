// What the X11 window lister reads from an X server, already decoded from
// atoms and property formats. The real connection speaks xcb; tests script
// one, so the listing rules run without a server.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::x11 {

using WindowId = std::uint32_t;

// _NET_WM_DESKTOP of a window shown on every workspace.
constexpr std::uint32_t ALL_DESKTOPS = 0xFFFFFFFF;

struct Extents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The window types of EWMH (_NET_WM_WINDOW_TYPE); Unknown stands for any
// other atom, which a reader passes over for the next one in the list.
enum class WindowType {
    Unknown,
    Normal,
    Dialog,
    Utility,
    Toolbar,
    Splash,
    Dock,
    Desktop,
    Menu,
    DropdownMenu,
    PopupMenu,
    Tooltip,
    Notification,
    Combo,
    Dnd,
};

// The lists the root window holds, each bottom to top where it has an order.
struct RootState {
    std::optional<std::vector<WindowId>> client_list_stacking; // absent: property not set
    std::optional<std::vector<WindowId>> client_list;          // in order of mapping
    std::vector<WindowId> root_children;                       // bottom to top
    std::optional<std::uint32_t> current_desktop;
};

// Everything one reading found out about one window; absent members were not
// set on it.
struct ClientWindow {
    WindowId id = 0;
    WindowId frame = 0; // the child of the root that holds it: itself when not reparented
    bool viewable = false;
    bool override_redirect = false;
    QRect client_rect;                        // inside its frame, in root coordinates
    std::optional<Extents> frame_extents;     // _NET_FRAME_EXTENTS
    std::optional<Extents> gtk_frame_extents; // _GTK_FRAME_EXTENTS
    bool hidden = false;                      // _NET_WM_STATE_HIDDEN
    bool fullscreen = false;                  // _NET_WM_STATE_FULLSCREEN
    std::vector<WindowType> types;            // _NET_WM_WINDOW_TYPE, in the order given
    std::optional<std::uint32_t> desktop;     // _NET_WM_DESKTOP
    std::optional<std::uint32_t> pid;         // _NET_WM_PID
    std::optional<QString> net_wm_name;       // UTF-8
    std::optional<QString> wm_name;
};

// A happening on the desktop, as the root window's event stream tells it.
struct DesktopEvent {
    enum class Kind {
        WindowListChanged, // the client lists or the current workspace changed
        Mapped,
        Configured, // moved, resized or restacked
        Unmapped,
        Destroyed,
        ActiveWindowChanged, // the root's _NET_ACTIVE_WINDOW
        StateChanged,        // a followed window's _NET_WM_STATE
        PropertyChanged,     // a property a reading of windows reads, on a window it read
    };
    Kind kind = Kind::WindowListChanged;
    WindowId window = 0;
    bool override_redirect = false; // for Mapped
};

class Connection {
public:
    virtual ~Connection() = default;
    // False once the server is gone; such a connection never comes back.
    virtual bool is_alive() const = 0;
    virtual RootState read_root() = 0;
    // Reads the windows in one batch; a window that vanished while it was
    // read is left out.
    virtual std::vector<ClientWindow> read_windows(const std::vector<WindowId> &windows) = 0;
    // Of the windows, in their order, those that are viewable and not
    // override-redirect, asking one question about each, in one batch.
    virtual std::vector<WindowId> viewable_managed(const std::vector<WindowId> &windows) = 0;
    // The events that arrived since the last call, without waiting for more.
    virtual std::vector<DesktopEvent> take_events() = 0;
    // The root's _NET_ACTIVE_WINDOW; nothing where it is unset or None.
    virtual std::optional<WindowId> read_active_window() = 0;
    // From now on the events tell of this window's own changes (its state,
    // its moves, its end) as well, and no longer of the one followed before;
    // 0 follows none.
    virtual void follow_window(WindowId window) = 0;
    // From now on the events tell when a property read_windows reads changes
    // on one of these windows, and no longer on those watched before.
    virtual void watch_properties(const std::vector<WindowId> &windows) = 0;
    // From now on `heard` hears each event as the connection reads it (when
    // the program is about to sleep, or waits for a reply), before
    // take_events gives it; an empty function stops it. It hears while the
    // connection is read, so it only takes note.
    virtual void on_arrival(std::function<void(const DesktopEvent &)> heard) = 0;
};

} // namespace platform::x11
