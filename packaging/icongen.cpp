// pippaloo_icongen SHEET SIZE OUT_PNG: cuts the first square frame from a
// horizontal sprite strip and writes it as a SIZE x SIZE launcher icon,
// scaled without smoothing so the pixel art stays crisp.
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pippaloo_icongen SHEET SIZE OUT_PNG\n");
        return 2;
    }
    const QString sheet_path = QString::fromLocal8Bit(argv[1]);
    bool size_ok = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&size_ok);
    const QString out_path = QString::fromLocal8Bit(argv[3]);
    if (!size_ok || size <= 0) {
        std::fprintf(stderr, "pippaloo_icongen: the size must be a positive whole number\n");
        return 2;
    }

    const QImage sheet(sheet_path);
    if (sheet.isNull() || sheet.height() > sheet.width()) {
        std::fprintf(stderr, "pippaloo_icongen: %s is not a horizontal sprite strip\n", argv[1]);
        return 1;
    }
    // A strip holds square frames side by side: the first one is height wide.
    const QImage frame = sheet.copy(0, 0, sheet.height(), sheet.height());
    const QImage icon = frame.convertToFormat(QImage::Format_ARGB32)
                            .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!icon.save(out_path, "PNG")) {
        std::fprintf(stderr, "pippaloo_icongen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
