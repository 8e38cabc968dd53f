/*
 * Measures cards, places them in rows under section titles, then paints columns and joins them
 * into a board. Placement is finished before painting because the column image needs its size
 * first. The measuring and painting of a card share the same font and spacing constants, so a
 * change to one must be matched in the other.
 */
#include "gallery_board.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace gallery {
namespace {

const QColor BACKGROUND(0xf5, 0xee, 0xe6);
const QColor CARD_FILL(0xff, 0xfb, 0xf6);
const QColor CARD_EDGE(0xe8, 0xdb, 0xcc);
const QColor TEXT(0x5c, 0x4b, 0x44);
constexpr int MARGIN = 24;      // around the board and between columns
constexpr int GAP = 12;         // between cards
constexpr int PADDING = 8;      // inside a card, around its picture
constexpr int CAPTION_GAP = 4;  // between a picture and its caption
constexpr int TITLE_GAP = 10;   // below a section title
constexpr int SECTION_GAP = 22; // above every section but the first

QFont caption_font()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

QFont title_font()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// The wider of picture and caption decides the width, so neither is cut: a 96-pixel picture with a
// 120-pixel caption gives a card 136 wide.
QSize card_size(const Card &card)
{
    const QFontMetrics metrics(caption_font());
    const int width = std::max(card.picture.width(), metrics.horizontalAdvance(card.caption));
    return {width + 2 * PADDING, card.picture.height() + CAPTION_GAP + metrics.height() + 2 * PADDING};
}

void paint_card(QPainter &painter, const Card &card, const QRect &box)
{
    painter.setPen(CARD_EDGE);
    painter.setBrush(CARD_FILL);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps its straight
    // edges sharp under antialiasing.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const int picture_x = box.x() + (box.width() - card.picture.width()) / 2;
    painter.drawImage(picture_x, box.y() + PADDING, card.picture);
    painter.setPen(TEXT);
    painter.setFont(caption_font());
    const QRect caption_box(box.x(), box.y() + PADDING + card.picture.height() + CAPTION_GAP, box.width(),
                            QFontMetrics(caption_font()).height());
    painter.drawText(caption_box, Qt::AlignHCenter | Qt::AlignTop, card.caption);
}

// Where every card of a column goes, and how tall the column is.
struct Placement {
    std::vector<std::pair<QPoint, QString>> titles;
    // Points into the sections passed to place, which must outlive the placement.
    std::vector<std::pair<const Card *, QRect>> cards;
    QSize size;
};

Placement place(const std::vector<Section> &sections, int width)
{
    Placement placement;
    const int title_height = QFontMetrics(title_font()).height();
    int y = 0;
    for (const Section &section : sections) {
        if (&section != &sections.front())
            y += SECTION_GAP;
        placement.titles.emplace_back(QPoint(0, y), section.title);
        y += title_height + TITLE_GAP;
        int x = 0;
        int row_height = 0;
        for (const Card &card : section.cards) {
            const QSize size = card_size(card);
            // At width 200, cards 90 wide sit at 0 and 102; a third would end at 294, so it starts
            // a new row. The x > 0 test keeps an overwide card at the start of its row instead of
            // pushing it down by an empty one.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += row_height + GAP;
                row_height = 0;
            }
            placement.cards.emplace_back(&card, QRect(QPoint(x, y), size));
            placement.size.setWidth(std::max(placement.size.width(), x + size.width()));
            x += size.width() + GAP;
            row_height = std::max(row_height, size.height());
        }
        y += row_height;
    }
    placement.size.setHeight(y);
    return placement;
}

} // namespace

QImage paint_column(const std::vector<Section> &sections, int width)
{
    const Placement placement = place(sections, width);
    // The column is at least the requested width even if its cards fill less, and at least one
    // pixel high, since an image without height is null and cannot be painted on.
    QImage column(placement.size.expandedTo(QSize(width, 1)), QImage::Format_ARGB32_Premultiplied);
    column.fill(Qt::transparent);
    QPainter painter(&column);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(TEXT);
    painter.setFont(title_font());
    for (const auto &[corner, title] : placement.titles)
        painter.drawText(QRect(corner, QSize(width, QFontMetrics(title_font()).height())), Qt::AlignLeft, title);
    for (const auto &[card, box] : placement.cards)
        paint_card(painter, *card, box);
    return column;
}

QImage paint_board(const std::vector<QImage> &columns)
{
    // Starts with the left margin, and each column adds its own right one: columns of 300 and 200
    // give 24 + 324 + 224 = 572.
    int width = MARGIN;
    int height = 0;
    for (const QImage &column : columns) {
        width += column.width() + MARGIN;
        height = std::max(height, column.height());
    }
    QImage board(width, height + 2 * MARGIN, QImage::Format_ARGB32_Premultiplied);
    board.fill(BACKGROUND);
    QPainter painter(&board);
    int x = MARGIN;
    for (const QImage &column : columns) {
        painter.drawImage(x, MARGIN, column);
        x += column.width() + MARGIN;
    }
    return board;
}

} // namespace gallery
