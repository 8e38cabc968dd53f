#include "kwin_start.h"

#include "kwin_window_source.h"
#include "platform/output.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform::wayland {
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

} // namespace

std::unique_ptr<WindowLister> start_kwin_window_source()
{
    QString why;
    std::unique_ptr<KWinWindowSource> source = KWinWindowSource::start(
        shipped_file(QStringLiteral("kwin/pippaloo-windows.js")), QCoreApplication::applicationPid(), why);
    if (!source)
        print_line(QStringLiteral("[Pippaloo] KDE Plasma's window list cannot be read (%1): the pets see only "
                                  "the ground and X11 windows")
                       .arg(why));
    return source;
}

} // namespace platform::wayland
