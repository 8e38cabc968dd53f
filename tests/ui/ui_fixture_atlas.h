// A stand-in UI atlas drawn by the tests: every piece a flat colour of its
// own, so a rendered widget shows which piece landed where.
#pragma once

#include "ui/ui_elements.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <utility>
#include <vector>

namespace ui_fixture {

inline const QColor LETTER(0, 160, 0);
inline const QColor DIGIT(0, 0, 200);
inline const QColor ICON(200, 0, 200);
inline const QColor COIN(230, 200, 0);
inline const QColor LOCK(200, 0, 0);
inline const QColor BUTTON_NORMAL(250, 250, 250);
inline const QColor BUTTON_PRESSED(100, 100, 100);

// The colour of one of the nine regions of a framed piece: column and row
// are 0 (left or top border), 1 (middle) or 2 (right or bottom border).
QColor region_colour(int column, int row);

// An atlas big enough for every table entry; the three framed pieces are
// coloured region by region, BUTTON_NORMAL and BUTTON_PRESSED are flat.
QImage atlas_image();
inline QPixmap atlas()
{
    return QPixmap::fromImage(atlas_image());
}

// A transparent image to render a widget or painter into.
QImage blank(int width, int height);

// The stretches [start, end) of row y whose pixels are exactly colour.
std::vector<std::pair<int, int>> runs(const QImage &image, int y, const QColor &colour);

} // namespace ui_fixture
