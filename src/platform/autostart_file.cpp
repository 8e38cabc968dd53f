#include "autostart_file.h"

#include "autostart_formats.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace platform {
namespace {

// Far more than any entry we write; a huge file there is not ours to read whole.
constexpr qint64 MAX_READ_BYTES = 64 * 1024;

} // namespace

const AutostartFileFormat DESKTOP_ENTRY{QStringLiteral("pippaloo.desktop"), autostart_format::desktop_entry,
                                        autostart_format::desktop_entry_program};
const AutostartFileFormat LAUNCH_AGENT{autostart_format::LAUNCH_AGENT_LABEL + QStringLiteral(".plist"),
                                       autostart_format::launch_agent, autostart_format::launch_agent_program};

AutostartFile::AutostartFile(const QString &folder, const QString &program, const AutostartFileFormat &format)
    : folder_(folder), path_(folder + QLatin1Char('/') + format.file_name), program_(program), format_(format)
{
}

QString AutostartFile::enable()
{
    if (!QDir().mkpath(folder_))
        return QStringLiteral("cannot create the folder %1").arg(folder_);
    // Written whole or not at all: a session must never read half an entry.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path_, file.errorString());
    file.write(format_.text_for(program_).toUtf8());
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path_, file.errorString());
    return {};
}

QString AutostartFile::disable()
{
    QFile file(path_);
    if (!file.exists() || file.remove())
        return {};
    return QStringLiteral("cannot remove %1: %2").arg(path_, file.errorString());
}

QString AutostartFile::registered_program() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return format_.program_in(QString::fromUtf8(file.read(MAX_READ_BYTES)));
}

} // namespace platform
