/*
 * Starts the KWin window source with the shipped script and this program's process id, and prints
 * the reason when that fails.
 */
#include "kwin_start.h"

#include "kwin_window_source.h"
#include "platform/output.h"
#include "shipped_file.h"

#include <QCoreApplication>

namespace platform::wayland {

std::unique_ptr<WindowLister> start_kwin_window_source()
{
    QString why;
    std::unique_ptr<KWinWindowSource> source = KWinWindowSource::start(
        shipped_file(QStringLiteral("kwin/pippaloo-windows.js")), QCoreApplication::applicationPid(), why);
    // A failure is only printed; the null source still goes back to the caller.
    if (!source)
        print_line(QStringLiteral("[Pippaloo] KDE Plasma's window list cannot be read (%1): the pets see only "
                                  "the ground and X11 windows")
                       .arg(why));
    return source;
}

} // namespace platform::wayland
