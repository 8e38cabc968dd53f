/*
 * Draws one image spec into a transparent picture, painting its grids in listed order so later
 * ones cover earlier ones. Grids and palettes are fetched by name from the document, so an unknown
 * name surfaces here as ArtError.
 */
#include "renderer.h"

namespace artgen {
namespace {

void paint_grid(QImage &target, const Grid &grid, const QHash<QChar, QColor> &palette, const Draw &draw)
{
    for (int row = 0; row < grid.height(); ++row) {
        for (int column = 0; column < grid.width(); ++column) {
            const QChar symbol = grid.rows[row][column];
            const auto found = palette.constFind(symbol);
            // An explicit palette entry for '.' is found first and gets painted; only a missing
            // one falls back to transparent.
            if (found == palette.constEnd()) {
                if (symbol == '.')
                    continue;
                throw ArtError((draw.where + ": palette '" + draw.palette + "' has no colour for '" + symbol +
                                "' used by grid '" + grid.name + "'")
                                   .toStdString());
            }
            if (!found->isValid())
                continue; // a transparent entry lets what is below show through
            // Flipping mirrors within the grid's own width: at width 16, column 0 lands on 15.
            const int x = draw.x + (draw.flip ? grid.width() - 1 - column : column);
            const int y = draw.y + row;
            // Draws may hang over any edge; outside pixels are dropped.
            if (x >= 0 && y >= 0 && x < target.width() && y < target.height())
                target.setPixelColor(x, y, *found);
        }
    }
}

} // namespace

QImage render(const ArtDocument &document, const ImageSpec &image)
{
    std::vector<Draw> draws = image.draws;
    int width = image.width;
    int height = image.height;
    if (width == 0) { // a strip: frames side by side
        for (Draw &draw : draws) {
            const Grid &grid = document.grid(draw.grid, draw.where);
            // Grids 16, 16 and 10 wide start at 0, 16 and 32, making the strip 42 wide.
            draw.x = width;
            width += grid.width();
            height = std::max(height, grid.height());
        }
    }
    QImage target(width, height, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    for (const Draw &draw : draws)
        paint_grid(target, document.grid(draw.grid, draw.where),
                   document.resolved_palette(draw.palette, draw.where), draw);
    return target;
}

} // namespace artgen
