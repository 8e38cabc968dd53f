/*
 * Copies rectangles out of a sprite sheet and paints them as frames, text, numbers and icons. Text
 * and numbers share one walk over their characters, which moves a pen and hands each glyph to a
 * callback. Drawing passes a callback that paints, measuring one that does nothing, so a measured
 * width matches the drawn one as long as both use the same scale. Letters are filtered and
 * upper-cased before the walk, while number text goes in unchanged.
 */
#include "atlas_renderers.h"

#include <QPainter>
#include <QVector>

using ui_elements::AtlasRect;
using ui_elements::FONT_LETTERS;
using ui_elements::FONT_NUMBERS;
using ui_elements::ICONS;

namespace {

// This is the whole step for a space, with no glyph spacing added: at scale 2 the pen moves 10
// pixels.
constexpr int LETTER_SPACE_ADVANCE = 5; // atlas pixels a space moves the pen in the letter font
constexpr int NUMBER_SPACE_ADVANCE = 3; // and in the digit font
constexpr char32_t SPACE = U' ';

// The pointer leads into the font map itself and is null for a character the font lacks.
const AtlasRect *find_glyph(const std::map<QChar, AtlasRect> &font, char32_t code_point)
{
    // The cast below keeps 16 bits, so without this test U+1F600 would be looked up as U+F600.
    if (code_point > 0xFFFF)
        return nullptr; // both fonts hold only characters of the basic plane
    const auto found = font.find(QChar(static_cast<char16_t>(code_point)));
    return found == font.end() ? nullptr : &found->second;
}

// The letter font draws letters and spaces only, in upper case, without
// spaces at either end; emoji and punctuation in menu labels simply vanish.
QVector<uint> letters_to_draw(const QString &text)
{
    QString cleaned;
    // Going by code points keeps a surrogate pair together, so an emoji is judged as one character
    // and not as two halves.
    for (const uint code_point : text.toUcs4()) {
        if (code_point == SPACE || QChar::isLetter(code_point))
            cleaned += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code_point), 1);
    }
    // Trimming has to follow the filter: an emoji before a label leaves its space behind, and "
    // Open" must become "OPEN".
    return cleaned.trimmed().toUpper().toUcs4();
}

// Walks the characters of a font, calling draw(glyph, pen x) for every glyph
// the font holds, and returns the width the pen advanced over.
template <typename Draw>
int walk_glyphs(const QVector<uint> &code_points, const std::map<QChar, AtlasRect> &font, int space_advance,
                int spacing, int scale, Draw &&draw)
{
    // The pen starts at 0 and counts enlarged pixels; the drawing callbacks add their own x.
    int pen = 0;
    for (const uint code_point : code_points) {
        if (code_point == SPACE) {
            // A character that is neither a space nor in the font reaches neither branch, so it
            // leaves no gap.
            pen += space_advance * scale;
        } else if (const AtlasRect *glyph = find_glyph(font, code_point)) {
            draw(*glyph, pen);
            // A glyph 5 wide with a spacing of 1 moves the pen 12 pixels at scale 2.
            pen += (glyph->width + spacing) * scale;
        }
    }
    return pen;
}

template <typename Draw> int walk_letters(const QString &text, int scale, Draw &&draw)
{
    return walk_glyphs(letters_to_draw(text), FONT_LETTERS, LETTER_SPACE_ADVANCE, ui_elements::LETTER_SPACING,
                       scale, std::forward<Draw>(draw));
}

// Nothing is trimmed here, so spaces at either end of the number text add to the width.
template <typename Draw> int walk_digits(const QString &number_text, int scale, Draw &&draw)
{
    return walk_glyphs(number_text.toUcs4(), FONT_NUMBERS, NUMBER_SPACE_ADVANCE, ui_elements::NUMBER_SPACING,
                       scale, std::forward<Draw>(draw));
}

const auto draw_nothing = [](const AtlasRect &, int) {};

} // namespace

void draw_atlas_piece(QPainter &painter, const QPixmap &sprite_sheet, const AtlasRect &piece, int x, int y,
                      int scale)
{
    if (sprite_sheet.isNull())
        return; // no atlas: nothing to show, and scaling a null pixmap only earns a warning
    // The piece is cut out before it is enlarged, so pixels of its neighbours in the atlas cannot
    // bleed into its edges.
    QPixmap pixmap = sprite_sheet.copy(piece.x, piece.y, piece.width, piece.height);
    if (scale != 1)
        pixmap = pixmap.scaled(piece.width * scale, piece.height * scale, Qt::IgnoreAspectRatio,
                               Qt::FastTransformation);
    painter.drawPixmap(x, y, pixmap);
}

// Corners are copied at their own size, borders are stretched along one direction and the centre
// along both. Nothing here enlarges the margins, so a frame has the same thickness at any target
// size.
void NineSliceRenderer::draw_nine_slice(QPainter &painter, const QPixmap &sprite_sheet,
                                        const ui_elements::NineSliceElement &element_def, const QRect &target_rect)
{
    const int sx = element_def.rect.x, sy = element_def.rect.y;
    const int sw = element_def.rect.width, sh = element_def.rect.height;
    const int t = element_def.margins.top, b = element_def.margins.bottom;
    const int l = element_def.margins.left, r = element_def.margins.right;
    const int tx = target_rect.x(), ty = target_rect.y();
    const int tw = target_rect.width(), th = target_rect.height();
    // The first four numbers are the place on the painter, the last four the source in the atlas.
    // Where the two sizes differ, the painter stretches the source to fit.
    const auto piece = [&](int x, int y, int w, int h, int from_x, int from_y, int from_w, int from_h) {
        painter.drawPixmap(QRect(x, y, w, h), sprite_sheet, QRect(from_x, from_y, from_w, from_h));
    };

    piece(tx, ty, l, t, sx, sy, l, t);
    // Right and bottom pieces are placed back from the far edge: a target at x 10 that is 100
    // wide, with a right margin of 4, puts this corner at 106.
    piece(tx + tw - r, ty, r, t, sx + sw - r, sy, r, t);
    piece(tx, ty + th - b, l, b, sx, sy + sh - b, l, b);
    piece(tx + tw - r, ty + th - b, r, b, sx + sw - r, sy + sh - b, r, b);
    // In a target no wider than its two side margins nothing is left between the corners, and the
    // width passed below would be zero or negative. The corners are still drawn and overlap if it
    // is narrower.
    const bool has_width_between = tw > l + r;
    const bool has_height_between = th > t + b;
    if (has_width_between) {
        piece(tx + l, ty, tw - l - r, t, sx + l, sy, sw - l - r, t);
        piece(tx + l, ty + th - b, tw - l - r, b, sx + l, sy + sh - b, sw - l - r, b);
    }
    if (has_height_between) {
        piece(tx, ty + t, l, th - t - b, sx, sy + t, l, sh - t - b);
        piece(tx + tw - r, ty + t, r, th - t - b, sx + sw - r, sy + t, r, sh - t - b);
    }
    if (has_width_between && has_height_between)
        piece(tx + l, ty + t, tw - l - r, th - t - b, sx + l, sy + t, sw - l - r, sh - t - b);
}

void BitmapFontRenderer::draw_text(QPainter &painter, int x, int y, const QString &text, int scale) const
{
    walk_letters(text, scale, [&](const AtlasRect &glyph, int pen) {
        draw_atlas_piece(painter, sprite_sheet, glyph, x + pen, y, scale);
    });
}

int BitmapFontRenderer::measure_text(const QString &text, int scale)
{
    // Runs the same filter and walk as draw_text, so characters that are not drawn take up no
    // width here either.
    return walk_letters(text, scale, draw_nothing);
}

void BitmapNumberRenderer::draw_number(QPainter &painter, int x, int y, const QString &number_text,
                                       int scale) const
{
    walk_digits(number_text, scale, [&](const AtlasRect &glyph, int pen) {
        draw_atlas_piece(painter, sprite_sheet, glyph, x + pen, y, scale);
    });
}

void BitmapNumberRenderer::draw_number(QPainter &painter, int x, int y, long long number, int scale) const
{
    // The number becomes plain decimal digits without grouping; a minus sign shows if the digit
    // font holds one.
    draw_number(painter, x, y, QString::number(number), scale);
}

int BitmapNumberRenderer::draw_icon(QPainter &painter, int x, int y, const QString &icon_name, int scale) const
{
    const auto found = ICONS.find(icon_name);
    if (found == ICONS.end())
        return 0;
    draw_atlas_piece(painter, sprite_sheet, found->second, x, y, scale);
    return found->second.width * scale;
}

int BitmapNumberRenderer::measure_number(const QString &number_text, int scale)
{
    return walk_digits(number_text, scale, draw_nothing);
}

int BitmapNumberRenderer::measure_number(long long number, int scale)
{
    return measure_number(QString::number(number), scale);
}
