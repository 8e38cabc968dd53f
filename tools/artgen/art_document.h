// The text form of our pixel art: named palettes, named grids and the images
// built from them. Everything is parsed up front so a typo fails the build
// with its file and line instead of producing a half-drawn picture.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace artgen {

struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Palette {
    QString name;
    QString base;                 // palette this one extends, or empty
    QHash<QChar, QColor> colours; // transparent entries hold an invalid colour
    QString where;
};

struct Grid {
    QString name;
    QStringList rows;
    QString where;
    int width() const { return rows.isEmpty() ? 0 : rows.first().size(); }
    int height() const { return rows.size(); }
};

struct Draw {
    QString grid;
    QString palette;
    int x = 0;
    int y = 0;
    bool flip = false;
    QString where;
};

struct ImageSpec {
    QString path; // relative output path
    int width = 0;
    int height = 0;
    std::vector<Draw> draws;
    QString where;
};

class ArtDocument {
public:
    // Parses one art file; names share one space across every file read.
    void parse(const QString &text, const QString &file_name);

    const std::vector<ImageSpec> &images() const { return images_; }
    const Grid &grid(const QString &name, const QString &where) const;
    // The palette with every inherited entry resolved.
    QHash<QChar, QColor> resolved_palette(const QString &name, const QString &where) const;

private:
    QHash<QString, Palette> palettes_;
    QHash<QString, Grid> grids_;
    std::vector<ImageSpec> images_;
};

} // namespace artgen
