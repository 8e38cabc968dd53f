/*
 * Builds a synthetic atlas from the ui_elements tables and measures what was drawn from it.
 * atlas_image starts from a blank canvas and fills each table rectangle, with later fills
 * replacing earlier ones. runs then scans one row of an image for a given colour, so positions can
 * be compared as numbers.
 */
#include "ui_fixture_atlas.h"

#include <QPainter>

namespace ui_fixture {

using ui_elements::AtlasRect;
using ui_elements::NineSliceElement;

QColor region_colour(int column, int row)
{
    // Red encodes the column and green the row, so column 2, row 0 gives (180, 20, 90).
    return QColor(20 + 80 * column, 20 + 80 * row, 90);
}

namespace {

QRect to_rect(const AtlasRect &piece)
{
    return {piece.x, piece.y, piece.width, piece.height};
}

void paint_regions(QPainter &painter, const NineSliceElement &element)
{
    const AtlasRect &r = element.rect;
    const auto &m = element.margins;
    // Four edges bound three columns: x 10, width 30 and margins of 4 give 10, 14, 36, 40. The
    // fill subtracts 1 because a QRect built from two points includes both corners.
    const int xs[] = {r.x, r.x + m.left, r.x + r.width - m.right, r.x + r.width};
    const int ys[] = {r.y, r.y + m.top, r.y + r.height - m.bottom, r.y + r.height};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            painter.fillRect(QRect(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1)),
                             region_colour(column, row));
    }
}

} // namespace

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    return image;
}

std::vector<std::pair<int, int>> runs(const QImage &image, int y, const QColor &colour)
{
    std::vector<std::pair<int, int>> found;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != colour)
            continue;
        // Matches at x 3, 4 and 7 give [3, 5) and [7, 8).
        if (!found.empty() && found.back().second == x)
            found.back().second = x + 1;
        else
            found.emplace_back(x, x + 1);
    }
    return found;
}

QImage atlas_image()
{
    QImage image = blank(400, 920);
    QPainter painter(&image);
    for (const auto &[letter, piece] : ui_elements::FONT_LETTERS)
        painter.fillRect(to_rect(piece), LETTER);
    for (const auto &[name, piece] : ui_elements::ICONS)
        painter.fillRect(to_rect(piece), ICON);
    for (const auto &[character, piece] : ui_elements::FONT_NUMBERS)
        painter.fillRect(to_rect(piece), DIGIT);
    // Must follow the ICONS loop, which would otherwise paint over these two colours.
    painter.fillRect(to_rect(ui_elements::ICONS.at("coin")), COIN);
    painter.fillRect(to_rect(ui_elements::ICONS.at("lock")), LOCK);
    paint_regions(painter, ui_elements::BORDER_BOX);
    painter.fillRect(to_rect(ui_elements::BUTTON_NORMAL.rect), BUTTON_NORMAL);
    painter.fillRect(to_rect(ui_elements::BUTTON_PRESSED.rect), BUTTON_PRESSED);
    return image;
}

} // namespace ui_fixture
