// A throwaway resource tree for one test: PIPPALOO_RESOURCES points at it
// while the object lives, and pictures are written into it on demand.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

class ResourceFolder {
public:
    ResourceFolder();
    ~ResourceFolder();
    ResourceFolder(const ResourceFolder &) = delete;
    ResourceFolder &operator=(const ResourceFolder &) = delete;

    // A PNG of the given size cut into frame_size columns, column i painted
    // all over in frame_colour(i), so a test can tell the frames apart.
    void write_strip(const QString &relative_path, QSize size, int frame_size);
    void write_bytes(const QString &relative_path, const QByteArray &content);
    void write_image(const QString &relative_path, const QImage &image);

    static QColor frame_colour(int index);

private:
    QString absolute(const QString &relative_path) const;

    QTemporaryDir folder_;
    QByteArray previous_;
    bool had_previous_;
};

} // namespace test_support
