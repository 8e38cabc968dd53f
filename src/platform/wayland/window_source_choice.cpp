#include "window_source_choice.h"

#include <QStringList>

namespace platform::wayland {
namespace {

// Where no desktop list is read, X11's is all there is: on a Wayland desktop
// it holds the X programs' windows only.
WindowSourceChoice x11_or_nothing(const Session &session, const QString &why)
{
    if (session.qt_platform == QLatin1String("xcb"))
        return {WindowSource::X11, why + QStringLiteral("; the X server lists its windows"), false};
    return {WindowSource::None,
            why + QStringLiteral("; Qt runs on \"%1\", which lists no windows").arg(session.qt_platform), false};
}

} // namespace

bool on_desktop(const Session &session, const QString &name)
{
    const QStringList names = session.current_desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return names.contains(name, Qt::CaseInsensitive);
}

bool on_wayland(const Session &session)
{
    return !session.wayland_display.isEmpty() ||
           session.session_type.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

WindowSourceChoice choose_window_source(const Session &session)
{
    if (!session.sway_socket.isEmpty())
        return {WindowSource::Sway,
                QStringLiteral("SWAYSOCK names sway's IPC socket, %1").arg(session.sway_socket), false};
    if (!session.hyprland_signature.isEmpty())
        return {WindowSource::Hyprland,
                QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE names Hyprland's session %1")
                    .arg(session.hyprland_signature),
                false};
    if (!on_wayland(session))
        return x11_or_nothing(session, QStringLiteral("an X11 session"));
    // KWin and GNOME Shell share their windows only with a script or an
    // extension of the program's own, which reaches a program on X11.
    if (on_desktop(session, QStringLiteral("KDE"))) {
        if (session.qt_platform != QLatin1String("xcb"))
            return x11_or_nothing(session, QStringLiteral("KDE Plasma on Wayland"));
        return {WindowSource::KWin,
                QStringLiteral("KDE Plasma on Wayland: KWin runs a script of the program's own that sends them"),
                false};
    }
    if (on_desktop(session, QStringLiteral("GNOME"))) {
        if (session.qt_platform != QLatin1String("xcb"))
            return x11_or_nothing(session, QStringLiteral("GNOME on Wayland"));
        return {WindowSource::Gnome,
                QStringLiteral("GNOME on Wayland: GNOME Shell runs an extension of the program's own that sends "
                               "them"),
                false};
    }
    // The X server would list only the X programs' windows, not the native
    // ones that may cover them: a pet could stand on a window no one sees.
    const QString desktop =
        session.current_desktop.isEmpty() ? QStringLiteral("this Wayland desktop") : session.current_desktop;
    return {WindowSource::None,
            QStringLiteral("%1 shares no list of its windows: the pets see only the ground").arg(desktop), true};
}

Session session_from_environment(const QString &qt_platform)
{
    return {qEnvironmentVariable("XDG_SESSION_TYPE"),
            qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
            qEnvironmentVariable("WAYLAND_DISPLAY"),
            qEnvironmentVariable("SWAYSOCK"),
            qEnvironmentVariable("HYPRLAND_INSTANCE_SIGNATURE"),
            qt_platform};
}

WindowSourceChoice without_the_shell(const WindowSourceChoice &shell_choice)
{
    return {WindowSource::X11,
            QStringLiteral("%1 could not be asked; the X server lists its own windows")
                .arg(source_name(shell_choice.source)),
            false};
}

QString source_name(WindowSource source)
{
    switch (source) {
    case WindowSource::Sway:
        return QStringLiteral("sway's IPC");
    case WindowSource::Hyprland:
        return QStringLiteral("Hyprland's sockets");
    case WindowSource::KWin:
        return QStringLiteral("KWin's script");
    case WindowSource::Gnome:
        return QStringLiteral("GNOME Shell's extension");
    case WindowSource::X11:
        return QStringLiteral("the X11 window list");
    case WindowSource::None:
        break;
    }
    return QStringLiteral("none (ground only)");
}

} // namespace platform::wayland
