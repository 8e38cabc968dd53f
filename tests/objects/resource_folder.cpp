/*
 * Gives a test its own resource tree by pointing an environment variable at a temporary folder and
 * restoring it on destruction. The writers resolve a relative path inside that folder, create its
 * parent directories and throw when a file cannot be written. The variable belongs to the whole
 * process, so nested objects must be destroyed in reverse order.
 */
#include "resource_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <stdexcept>

namespace test_support {

namespace {
const char *const RESOURCES_VARIABLE = "PIPPALOO_RESOURCES";
}

ResourceFolder::ResourceFolder()
    : previous_(qgetenv(RESOURCES_VARIABLE)), had_previous_(qEnvironmentVariableIsSet(RESOURCES_VARIABLE))
{
    if (!folder_.isValid())
        throw std::runtime_error("cannot make a temporary resource folder");
    // The members have already saved the old value by now; had_previous_ tells an unset variable
    // from an empty one.
    qputenv(RESOURCES_VARIABLE, folder_.path().toLocal8Bit());
}

ResourceFolder::~ResourceFolder()
{
    if (had_previous_)
        qputenv(RESOURCES_VARIABLE, previous_);
    else
        qunsetenv(RESOURCES_VARIABLE);
}

QColor ResourceFolder::frame_colour(int index)
{
    // Hues go 0, 47, 94 and so on, far enough apart to tell neighbouring frames.
    return QColor::fromHsv((index * 47) % 360, 255, 255);
}

QString ResourceFolder::absolute(const QString &relative_path) const
{
    const QString path = QDir(folder_.path()).filePath(relative_path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void ResourceFolder::write_strip(const QString &relative_path, QSize size, int frame_size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        for (int column = 0; column * frame_size < size.width(); ++column)
            painter.fillRect(column * frame_size, 0, frame_size, size.height(), frame_colour(column));
    }
    write_image(relative_path, image);
}

void ResourceFolder::write_image(const QString &relative_path, const QImage &image)
{
    if (!image.save(absolute(relative_path), "PNG"))
        throw std::runtime_error("cannot write a test picture");
}

void ResourceFolder::write_bytes(const QString &relative_path, const QByteArray &content)
{
    QFile file(absolute(relative_path));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write a test file");
}

} // namespace test_support
