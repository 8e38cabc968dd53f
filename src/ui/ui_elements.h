// Where the pieces of the pixel-art UI atlas lie: the letter and digit fonts,
// the icons and the framed pieces, and the one loaded atlas picture that every
// themed widget draws from.
#pragma once

#include <QChar>
#include <QPixmap>
#include <QString>
#include <map>
#include <optional>

namespace ui_elements {

// A rectangle of the atlas in atlas pixels, origin at the top-left corner.
struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Border thickness of a framed piece, in atlas pixels; borders are never stretched.
struct NineSliceMargins {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// A framed piece that can be drawn at any size: the corners stay as they are,
// the edges stretch along their length, the centre both ways.
struct NineSliceElement {
    AtlasRect rect;
    NineSliceMargins margins;
};

// The upper-case letter font: glyphs 7 pixels tall with their top at y 888;
// there is no Q.
extern const std::map<QChar, AtlasRect> FONT_LETTERS;
// The digit font: digits, "+", "-" and "/", each 3 by 5 pixels.
extern const std::map<QChar, AtlasRect> FONT_NUMBERS;
extern const std::map<QString, AtlasRect> ICONS;

extern const NineSliceElement BORDER_BOX;     // a themed menu's background frame
extern const NineSliceElement BUTTON_NORMAL;  // a menu row at rest
extern const NineSliceElement BUTTON_PRESSED; // a menu row while the left button is held on it

constexpr int LETTER_HEIGHT = 7;  // every letter glyph, in atlas pixels
constexpr int DIGIT_HEIGHT = 5;   // every digit-font glyph, in atlas pixels
constexpr int LETTER_SPACING = 1; // gap after every letter glyph, in atlas pixels
constexpr int NUMBER_SPACING = 1; // gap after every digit-font glyph, in atlas pixels

inline const QString UI_SPRITE_SHEET_RESOURCE =
    QStringLiteral("sprites/Cat/CatMegaBundle/CatUserInterface/BONUSPastelUI.png");

// The atlas's full path, looked up once on first use: the resource folders
// are only known once the application object exists.
const QString &UI_SPRITE_SHEET();

// The atlas picture shared by every themed widget, read from UI_SPRITE_SHEET
// the first time it is asked for. Null when the file is missing or unreadable;
// the widgets then fall back to plain drawing.
QPixmap shared_ui_atlas();

// Puts another picture in place of the shared atlas for its own lifetime (a
// null one stands for a missing file), and gives the previous one back.
class ScopedUiAtlas {
public:
    explicit ScopedUiAtlas(const QPixmap &atlas);
    ~ScopedUiAtlas();
    ScopedUiAtlas(const ScopedUiAtlas &) = delete;
    ScopedUiAtlas &operator=(const ScopedUiAtlas &) = delete;

private:
    std::optional<QPixmap> previous_;
};

} // namespace ui_elements
