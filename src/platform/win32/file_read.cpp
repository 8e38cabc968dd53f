// Windows: no FIFOs or devices live among the user's files, so Qt's view of
// the path is enough to pass over anything but a regular file.
#include "platform/file_read.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

FileRead read_regular_file(const QString &path, qint64 max_bytes)
{
    FileRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        // A link that leads nowhere is there all the same, and not a file.
        result.outcome = info.isSymLink() ? FileRead::Outcome::NotRegular : FileRead::Outcome::Missing;
        return result;
    }
    if (!info.isFile()) {
        result.outcome = FileRead::Outcome::NotRegular;
        return result;
    }
    if (info.size() > max_bytes) {
        result.outcome = FileRead::Outcome::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = FileRead::Outcome::Unreadable;
        result.error = file.errorString();
        return result;
    }
    result.bytes = file.read(max_bytes + 1);
    result.outcome = result.bytes.size() > max_bytes ? FileRead::Outcome::TooLarge : FileRead::Outcome::Read;
    if (result.outcome == FileRead::Outcome::TooLarge)
        result.bytes.clear();
    return result;
}

} // namespace platform
