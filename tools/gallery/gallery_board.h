// Lays pictures out as captioned cards in titled sections, flowing left to
// right and wrapping at a column width, and paints the whole board.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace gallery {

struct Card {
    QImage picture; // drawn at its own size; already enlarged by the caller
    QString caption;
};

struct Section {
    QString title;
    std::vector<Card> cards;
};

// A column of sections, cards wrapping at `width` pixels; a card wider than
// that widens the column.
QImage paint_column(const std::vector<Section> &sections, int width);

// Columns side by side, tops aligned, on the board's background.
QImage paint_board(const std::vector<QImage> &columns);

} // namespace gallery
