// Linux and the other Unix desktops read XDG autostart entries; macOS reads
// the user's LaunchAgents. Both are one file of the user's own.
#include "platform/autostart_file.h"
#include "platform/autostart_platform.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {

QString xdg_config_home()
{
    // A relative XDG_CONFIG_HOME is invalid by the base directory rules and
    // is ignored like an unset one.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(configured) ? configured : folders().home() + QStringLiteral("/.config");
}

AutostartFile for_this_session()
{
    // The program that runs now: the installed one when it was installed.
    const QString program = QCoreApplication::applicationFilePath();
    if (folders().os_name() == QLatin1String("Darwin"))
        return AutostartFile(folders().home() + QStringLiteral("/Library/LaunchAgents"), program, LAUNCH_AGENT);
    return AutostartFile(xdg_config_home() + QStringLiteral("/autostart"), program, DESKTOP_ENTRY);
}

} // namespace

Autostart &system_autostart()
{
    static AutostartFile registration = for_this_session();
    return registration;
}

} // namespace platform
