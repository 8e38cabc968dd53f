/*
 * Checks whether the registered program can still be started and registers the running one when it
 * cannot. The registration is reached through a slot that starts out pointing at the platform's
 * own.
 */
#include "autostart.h"
#include "autostart_platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

template <> Autostart *&seam_slot<Autostart>()
{
    static Autostart *slot = &system_autostart();
    return slot;
}

bool program_exists(const QString &program)
{
    if (program.isEmpty())
        return false;
    if (QDir::isRelativePath(program))
        return !QStandardPaths::findExecutable(program).isEmpty();
    // isFile() keeps out folders, which can carry the executable permission too.
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable();
}

QString refresh_autostart()
{
    Autostart &registration = autostart();
    if (program_exists(registration.registered_program()))
        return {};
    return registration.enable();
}

} // namespace platform
