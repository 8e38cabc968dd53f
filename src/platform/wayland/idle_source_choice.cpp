#include "idle_source_choice.h"

namespace platform::wayland {

IdleSourceChoice choose_idle_source(const Session &session)
{
    if (!on_wayland(session)) {
        if (session.qt_platform == QLatin1String("xcb"))
            return {IdleSource::X11ScreenSaver, QStringLiteral("an X11 session: the X server counts every input")};
        return {IdleSource::None,
                QStringLiteral("Qt runs on \"%1\", where no input is counted").arg(session.qt_platform)};
    }
    // XWayland's own counter sees only the input to X programs: the person
    // typing into a native window would seem away.
    if (on_desktop(session, QStringLiteral("KDE")))
        return {IdleSource::KdeScreenSaver,
                QStringLiteral("KDE Plasma on Wayland: its screen saver service counts")};
    if (on_desktop(session, QStringLiteral("GNOME")))
        return {IdleSource::GnomeMutter, QStringLiteral("GNOME on Wayland: Mutter's idle monitor counts")};
    const QString desktop =
        session.current_desktop.isEmpty() ? QStringLiteral("this Wayland desktop") : session.current_desktop;
    return {IdleSource::None, QStringLiteral("%1 tells no one how long the person has been away").arg(desktop)};
}

} // namespace platform::wayland
