/*
 * Picks a window lister from the session's environment and keeps it for the life of the process.
 * The desktop names and the Wayland display are reduced to a ShellDesktop, and the KDE case starts
 * the KWin source with a script found on disk. The other cases give null.
 */
#include "shell_window_source.h"

#include "kwin_window_source.h"
#include "platform/output.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {
namespace {

QString shipped_file(const QString &relative)
{
    for (const QString &base : folders().packaged_resource_bases()) {
        const QString path = base + '/' + relative;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

std::unique_ptr<WindowLister> start_kwin_source()
{
    QString why;
    std::unique_ptr<KWinWindowSource> source = KWinWindowSource::start(
        shipped_file(QStringLiteral("kwin/pippaloo-windows.js")), QCoreApplication::applicationPid(), why);
    // After a failed start the null source still goes back to the caller, once the reason is
    // printed.
    if (!source)
        print_line(QStringLiteral("[Pippaloo] KDE Plasma's window list cannot be read (%1): the pets see only "
                                  "the ground and X11 windows")
                       .arg(why));
    return source;
}

} // namespace

ShellDesktop shell_desktop(const QString &current_desktop, const QString &wayland_display)
{
    if (wayland_display.isEmpty())
        return ShellDesktop::none;
    // "ubuntu:GNOME" splits into two names and the second gives gnome; a list naming both KDE and
    // GNOME gives kde.
    const QStringList desktops = current_desktop.split(':', Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return ShellDesktop::kde;
    if (desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return ShellDesktop::gnome;
    return ShellDesktop::none;
}

WindowLister *shell_window_source()
{
    // The initialiser runs once, so a null from a failed start is kept and not tried again.
    static const std::unique_ptr<WindowLister> source = [] {
        switch (
            shell_desktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), qEnvironmentVariable("WAYLAND_DISPLAY"))) {
        case ShellDesktop::kde:
            return start_kwin_source();
        case ShellDesktop::gnome:
        case ShellDesktop::none:
            break;
        }
        return std::unique_ptr<WindowLister>();
    }();
    return source.get();
}

} // namespace platform
