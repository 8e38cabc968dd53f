/*
 * Builds every path from the home directory at the time of the call, so HOME must already point to
 * the test's own folder before a reset deletes everything there; an unreadable file reads as
 * empty.
 */
#include "data_folder.h"

#include <QDir>
#include <QFile>

namespace test_support {

QString data_folder()
{
    return QDir::homePath() + "/.pippaloo";
}

void reset_data_folder()
{
    QDir folder(data_folder());
    folder.removeRecursively();
    QDir().mkpath(data_folder());
}

QByteArray read_data_file(const QString &name)
{
    QFile file(data_folder() + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_data_file(const QString &name, const QByteArray &content)
{
    QDir().mkpath(data_folder());
    QFile file(data_folder() + "/" + name);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

} // namespace test_support
