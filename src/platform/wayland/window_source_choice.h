// Which source lists the user's windows, decided from the session the program
// was started in: Wayland desktops keep their windows to themselves, and each
// shares them in its own way, if at all.
#pragma once

#include <QString>

namespace platform::wayland {

enum class WindowSource {
    Sway,     // the i3-compatible IPC socket
    Hyprland, // the request and event sockets
    KWin,     // KDE Plasma: a KWin script of the program's own sends the list
    Gnome,    // GNOME Shell: an extension of the program's own sends the list
    X11,      // the X server's list (XWayland holds only the X programs' windows)
    None,     // the ground only
};

// The variables of the environment the choice depends on, and the platform
// Qt runs on.
struct Session {
    QString session_type;       // XDG_SESSION_TYPE
    QString current_desktop;    // XDG_CURRENT_DESKTOP, colon-separated names
    QString wayland_display;    // WAYLAND_DISPLAY
    QString sway_socket;        // SWAYSOCK
    QString hyprland_signature; // HYPRLAND_INSTANCE_SIGNATURE
    QString qt_platform;        // "xcb" where Qt speaks X11
};

struct WindowSourceChoice {
    WindowSource source = WindowSource::None;
    QString reason;
    // A Wayland desktop that lists no windows to anyone: the user is told once
    // why the pets stay on the ground.
    bool tell_user = false;
};

WindowSourceChoice choose_window_source(const Session &session);
// What serves when the shell a choice relies on (KWin's script, GNOME
// Shell's extension) cannot be asked after all: the X server's list, which
// such a choice always has, since it is made only where Qt speaks X11.
WindowSourceChoice without_the_shell(const WindowSourceChoice &shell_choice);

// Whether XDG_CURRENT_DESKTOP names that desktop, in any case.
bool on_desktop(const Session &session, const QString &name);
// Whether the session is a Wayland one, XWayland and all.
bool on_wayland(const Session &session);

// This process's environment, with Qt's platform name.
Session session_from_environment(const QString &qt_platform);

QString source_name(WindowSource source);

} // namespace platform::wayland
