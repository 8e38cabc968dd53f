/*
 * Turns a picture's alpha channel into what a desktop window needs: a region, a flag for partly
 * clear pixels, and all-or-nothing copies of the picture. The region, the solid copy and the
 * dither built on that copy share the one cut at ALPHA_THRESHOLD, so the pixels made solid are the
 * ones inside the shape. Painting runs the caller's draw function straight on the window, or
 * through a temporary picture that is made solid first.
 */
#include "picture_shape.h"

#include "platform/window_system.h"

#include <QPainter>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace picture_shape {
namespace {

struct Run {
    int left;
    int width;
    bool operator==(const Run &other) const { return left == other.left && width == other.width; }
};

// Scans the row once, left to right. Alphas 0, 200, 255, 0 give the single run {1, 2}; a row with
// nothing opaque enough gives an empty list.
std::vector<Run> opaque_runs(const QRgb *row, int width)
{
    std::vector<Run> runs;
    for (int x = 0; x < width;) {
        if (qAlpha(row[x]) < ALPHA_THRESHOLD) {
            ++x;
            continue;
        }
        const int left = x;
        while (x < width && qAlpha(row[x]) >= ALPHA_THRESHOLD)
            ++x;
        runs.push_back({left, x - left});
    }
    return runs;
}

// A 4 x 4 ordered-dither matrix: each step of opacity keeps one more cell
// of every 16, spread evenly over the picture.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool kept_at(int x, int y, double opacity)
{
    // The half puts each value in the middle of its sixteenth, so opacity 0 keeps no cell and 1
    // keeps all 16. At 0.5 the values 0 to 7 pass, which is 8 of 16. x and y must not be negative,
    // as they index the matrix.
    return (BAYER[y % 4][x % 4] + 0.5) / 16.0 < opacity;
}

} // namespace

QRegion opaque_region(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // Rows with the same runs form one band of rectangles, which is the
    // banded form QRegion keeps, so it takes them as they are.
    QVector<QRect> rects;
    // Starts empty, so clear rows at the top compare equal and add no rectangle.
    std::vector<Run> band;
    int band_top = 0;
    const auto close_band = [&](int bottom) {
        for (const Run &run : band)
            rects.append(QRect(run.left, band_top, run.width, bottom - band_top));
    };
    for (int y = 0; y < pixels.height(); ++y) {
        std::vector<Run> runs =
            opaque_runs(reinterpret_cast<const QRgb *>(pixels.constScanLine(y)), pixels.width());
        if (runs == band)
            continue;
        // Must run before band and band_top change, since it reads both. Row y already belongs to
        // the next band: bottom is exclusive.
        close_band(y);
        band = std::move(runs);
        band_top = y;
    }
    // No differing row follows the last band, so it is closed here.
    close_band(pixels.height());
    QRegion region;
    region.setRects(rects.constData(), rects.size());
    return region;
}

bool has_translucency(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

Shape shape_of(const QImage &image)
{
    return {opaque_region(image), has_translucency(image)};
}

QImage without_translucency(const QImage &image)
{
    QImage solid = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < solid.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(solid.scanLine(y));
        for (int x = 0; x < solid.width(); ++x)
            row[x] = qAlpha(row[x]) >= ALPHA_THRESHOLD ? (row[x] | 0xff000000u) : 0u;
    }
    return solid;
}

QImage dissolved(const QImage &image, double opacity, int cell)
{
    cell = std::max(cell, 1);
    QImage kept = without_translucency(image);
    for (int y = 0; y < kept.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(kept.scanLine(y));
        for (int x = 0; x < kept.width(); ++x)
            if (!kept_at(x / cell, y / cell, opacity))
                row[x] = 0u;
    }
    return kept;
}

void set_window_shape(QWidget &window, const QRegion &shape)
{
    platform::window_system().set_shape(window, shape);
}

QImage drawn(const QSize &size, double scale, bool solid_only, const std::function<void(QPainter &)> &draw)
{
    QImage picture(QSize(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is converted or returned.
        QPainter painter(&picture);
        painter.scale(scale, scale);
        draw(painter);
    }
    return solid_only ? without_translucency(picture) : picture;
}

void paint_window(QWidget &window, bool solid_only, const std::function<void(QPainter &)> &draw)
{
    QPainter painter(&window);
    if (!solid_only) {
        draw(painter);
        return;
    }
    // Source mode writes clear pixels too, where the default mode would leave what the window
    // already holds under them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, drawn(window.size(), 1.0, true, draw));
}

} // namespace picture_shape
