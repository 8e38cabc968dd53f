// Draws pieces of the UI atlas: framed rectangles of any size, text in the
// bitmap letter font, numbers in the digit font, and icons. Everything is
// enlarged by whole factors without smoothing, so the pixel art stays sharp.
// A null atlas draws nothing; measuring never needs the atlas.
#pragma once

#include "ui_elements.h"

#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

class NineSliceRenderer {
public:
    // Fills target_rect with the framed piece; corners and borders keep
    // their atlas size whatever the target's size.
    static void draw_nine_slice(QPainter &painter, const QPixmap &sprite_sheet,
                                const ui_elements::NineSliceElement &element_def, const QRect &target_rect);
};

class BitmapFontRenderer {
public:
    explicit BitmapFontRenderer(const QPixmap &sprite_sheet) : sprite_sheet(sprite_sheet) {}

    // Draws the letters and spaces of text, upper-cased and trimmed; digits,
    // punctuation, emoji and letters the font lacks are left out.
    void draw_text(QPainter &painter, int x, int y, const QString &text, int scale = 2) const;
    // The width draw_text advances over, the gap after the last glyph included.
    static int measure_text(const QString &text, int scale = 2);

    QPixmap sprite_sheet;
};

class BitmapNumberRenderer {
public:
    explicit BitmapNumberRenderer(const QPixmap &sprite_sheet) : sprite_sheet(sprite_sheet) {}

    // Draws the text as it stands: characters the digit font lacks are left out.
    void draw_number(QPainter &painter, int x, int y, const QString &number_text, int scale = 2) const;
    void draw_number(QPainter &painter, int x, int y, long long number, int scale = 2) const;
    // Returns the drawn width (icon width times scale), or 0 for a name not in ICONS.
    int draw_icon(QPainter &painter, int x, int y, const QString &icon_name, int scale = 2) const;
    // The width draw_number advances over, the gap after the last glyph included.
    static int measure_number(const QString &number_text, int scale = 2);
    static int measure_number(long long number, int scale = 2);

    QPixmap sprite_sheet;
};

// Cuts one rectangle out of the atlas and draws it enlarged by scale with its
// top-left corner at (x, y).
void draw_atlas_piece(QPainter &painter, const QPixmap &sprite_sheet, const ui_elements::AtlasRect &piece, int x,
                      int y, int scale);
