// pippaloo_artgen ART_DIR OUT_DIR: reads every *.art file below ART_DIR and
// writes the pictures they describe below OUT_DIR. Same input, same bytes.
#include "art_document.h"
#include "renderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace {

QStringList art_files(const QString &root)
{
    QStringList files;
    QDirIterator it(root, {"*.art"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort(); // a fixed order keeps error messages and output stable
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pippaloo_artgen ART_DIR OUT_DIR\n");
        return 2;
    }
    const QString art_root = QString::fromLocal8Bit(argv[1]);
    const QDir out_root(QString::fromLocal8Bit(argv[2]));

    try {
        artgen::ArtDocument document;
        // All files are parsed before anything is drawn, because an image may use grids and
        // palettes from a file that sorts after its own.
        for (const QString &path : art_files(art_root)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw artgen::ArtError(("cannot read " + path).toStdString());
            // Paths in messages are relative to the art folder, so they read the same wherever
            // that folder lies.
            document.parse(QString::fromUtf8(file.readAll()), QDir(art_root).relativeFilePath(path));
        }
        QSet<QString> written;
        for (const artgen::ImageSpec &image : document.images()) {
            // Paths are compared as written in the art files. The check comes before saving, so a
            // second image cannot replace the first; pictures already saved stay on disk when a
            // later one fails.
            if (written.contains(image.path))
                throw artgen::ArtError((image.where + ": " + image.path + " is written twice").toStdString());
            written.insert(image.path);
            const QString target = out_root.filePath(image.path);
            // A picture path may name subfolders, and saving does not create them.
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!artgen::render(document, image).save(target, "PNG"))
                throw artgen::ArtError(("cannot write " + target).toStdString());
        }
        std::printf("pippaloo_artgen: %d pictures\n", int(written.size()));
    } catch (const artgen::ArtError &error) {
        std::fprintf(stderr, "pippaloo_artgen: %s\n", error.what());
        // Exit code 1 means bad art or a failed read or write; 2 means wrong arguments.
        return 1;
    }
    return 0;
}
