// The shape of a picture on the desktop: which of its pixels a window shows
// and takes clicks on, and how a picture looks where no compositor blends
// translucent pixels into what lies behind them.
#pragma once

#include <QImage>
#include <QRegion>
#include <functional>

class QPainter;
class QWidget;

namespace picture_shape {

// A pixel at least this opaque belongs to the shape. Pixel art has no soft
// edges, so any middle value divides it the same way.
constexpr int ALPHA_THRESHOLD = 128;

// The pixels of image at least ALPHA_THRESHOLD opaque, in image coordinates.
QRegion opaque_region(const QImage &image);

// Whether some pixel of image is neither fully opaque nor fully clear: only
// a compositor draws such a pixel right.
bool has_translucency(const QImage &image);

// What the desktop needs to know of a picture, worked out once and kept.
struct Shape {
    QRegion region;           // opaque_region
    bool translucent = false; // has_translucency
};
Shape shape_of(const QImage &image);

// Every pixel of image made solid (its own colour, full alpha) or clear, on
// the same threshold as opaque_region. Where no compositor runs, a
// translucent pixel would show darkened; solid it shows its own colour.
QImage without_translucency(const QImage &image);

// image at the given opacity without translucency: an ordered dither that
// keeps about that share of its solid pixels, in square cells of cell pixels
// (the picture's enlargement), so pixel art dissolves pixel by pixel.
QImage dissolved(const QImage &image, double opacity, int cell);

// Gives a top-level window the shape: the desktop shows through it and
// clicks pass through it everywhere else. An empty shape leaves nothing of
// the window, neither pixels nor clicks.
void set_window_shape(QWidget &window, const QRegion &shape);

// The picture draw paints on a size square (the program's pixels), at the
// device scale, enlarged pixel for pixel; solid_only as without_translucency.
QImage drawn(const QSize &size, double scale, bool solid_only, const std::function<void(QPainter &)> &draw);

// Paints a window with draw; solid_only draws it without translucency, for a
// translucent picture where no compositor blends it in. Drawing through an
// extra picture costs: pass solid_only only where it changes something.
void paint_window(QWidget &window, bool solid_only, const std::function<void(QPainter &)> &draw);

} // namespace picture_shape
