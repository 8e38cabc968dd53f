// The atlas tables and the three renderers: how text and numbers are cleaned
// and measured, where glyphs land, and how framed pieces are cut and stretched.
#include "ui/atlas_renderers.h"
#include "ui_fixture_atlas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

using ui_elements::AtlasRect;
using Runs = std::vector<std::pair<int, int>>;

namespace {

// One measuring example; name is printed when it fails, and expected is in pixels after scaling.
struct MeasureCase {
    const char *name;
    QString text;
    int scale;
    int expected;
};

// Measured through the same walk that draws, so a width here is also the
// distance draw_text moves its pen.
TEST(BitmapTextMeasure, LettersAreCleanedUpperCasedAndTrimmedBeforeMeasuring)
{
    // A glyph advances by its width plus one pixel, the last one included, and the sum is then
    // scaled. "Quiet" loses its Q and gives (5+1)+(2+1)+(4+1)+(4+1) = 19, so 38 at scale 2. An
    // inner space advances 5: "A B" is 7+5+6 = 18, so 36.
    const MeasureCase cases[] = {
        {"three letters", "LVL", 2, 32},
        {"two letters", "XP", 2, 30},
        {"one letter", "L", 2, 10},
        {"a space in between", "A B", 2, 36},
        {"lower case at scale 4", "mochi", 4, 124},
        {"outer spaces trimmed, inner kept", "  A  B ", 2, 46},
        {"no glyph for Q and no gap for it", "Quiet", 2, 38},
        {"emoji and its space dropped", QString::fromUtf8("📊 Pet Info"), 2, 84},
        {"accented letter has no glyph", QString::fromUtf8("Café"), 2, 38},
        {"check mark after a name", QString::fromUtf8("Mochi ✓"), 2, 62},
        {"gear with variation selector", QString::fromUtf8("⚙️ Settings"), 1, 41},
        {"empty", "", 2, 0},
        {"only digits, punctuation and emoji", QString::fromUtf8("12 !? ❌"), 2, 0},
    };
    for (const MeasureCase &c : cases)
        EXPECT_EQ(BitmapFontRenderer::measure_text(c.text, c.scale), c.expected) << c.name;
}

TEST(BitmapTextMeasure, NumbersAreMeasuredAsWritten)
{
    // The glyphs here are 3 wide and advance 4, signs and slash included: "+1/-2" is 5 x 4 = 20. A
    // space adds 3, so "1 2" is 4+3+4 = 11. Characters without a glyph add nothing, not even a
    // gap.
    const MeasureCase cases[] = {
        {"one digit", "5", 2, 8},
        {"decimal point skipped", "3.5", 2, 16},
        {"letters skipped", "12ab", 1, 8},
        {"space advances 3", "1 2", 1, 11},
        {"signs and slash", "+1/-2", 1, 20},
        {"empty", "", 3, 0},
    };
    for (const MeasureCase &c : cases)
        EXPECT_EQ(BitmapNumberRenderer::measure_number(c.text, c.scale), c.expected) << c.name;

    // The integer form measures the number's written digits: -5 is two glyphs, 2 x 4 x 2 = 16, and
    // 120 is three, 3 x 4 x 3 = 36.
    EXPECT_EQ(BitmapNumberRenderer::measure_number(-5, 2), 16) << "minus sign and a digit";
    EXPECT_EQ(BitmapNumberRenderer::measure_number(120, 3), 36);
}

// Gives the drawing tests both renderers over one fixture atlas, whose separate colours for
// letters, digits, coin and lock let a row of pixels be searched for one kind of piece.
class RendererTest : public testing::Test {
protected:
    // Paints into a transparent canvas with the fixture atlas.
    template <typename Paint> QImage paint(Paint &&draw)
    {
        // Tests that expect an untouched canvas compare it with blank(200, 40), so the two sizes
        // must stay equal.
        QImage image = ui_fixture::blank(200, 40);
        QPainter painter(&image);
        draw(painter);
        return image;
    }

    // Declared before the renderers because members are initialised in this order and both are
    // built from it.
    const QPixmap atlas = ui_fixture::atlas();
    const BitmapFontRenderer letters{atlas};
    const BitmapNumberRenderer numbers{atlas};
};

TEST_F(RendererTest, TextGlyphsAreEnlargedAndPlacedOneAfterAnother)
{
    // "Quiet" draws UIET (U 5, I 2, E 4, T 4 pixels wide, one pixel apart), twice as large.
    const QImage image = paint([&](QPainter &p) { letters.draw_text(p, 7, 3, "Quiet", 2); });
    EXPECT_EQ(ui_fixture::runs(image, 3, ui_fixture::LETTER), (Runs{{7, 17}, {19, 23}, {25, 33}, {35, 43}}));
    // Row 16 is the last text row: 3 + 7 x 2 - 1. Equal runs at top and bottom show the glyphs are
    // scaled to full height.
    EXPECT_EQ(ui_fixture::runs(image, 16, ui_fixture::LETTER), ui_fixture::runs(image, 3, ui_fixture::LETTER));
    EXPECT_TRUE(ui_fixture::runs(image, 2, ui_fixture::LETTER).empty()) << "glyphs start at the given top";
    EXPECT_TRUE(ui_fixture::runs(image, 17, ui_fixture::LETTER).empty()) << "text is 7 x scale tall";
}

TEST_F(RendererTest, TrimmedTextKeepsItsInnerSpaces)
{
    const QImage image = paint([&](QPainter &p) { letters.draw_text(p, 0, 0, "  A  B ", 2); });
    // A covers 12 pixels and moves the pen to 14; two spaces of 5 x 2 bring it to 34, where B
    // starts. The leading spaces are gone, so A starts at 0.
    EXPECT_EQ(ui_fixture::runs(image, 0, ui_fixture::LETTER), (Runs{{0, 12}, {34, 44}}));
}

TEST_F(RendererTest, TextMadeOnlyOfSymbolsDrawsNothing)
{
    // The digits are dropped as well, since the letter font has no glyphs for them; nothing
    // remains to draw.
    const QImage image = paint([&](QPainter &p) { letters.draw_text(p, 0, 0, QString::fromUtf8("✓ 42 ❌"), 2); });
    EXPECT_EQ(image, ui_fixture::blank(200, 40));
}

TEST_F(RendererTest, NumbersSkipCharactersTheFontLacks)
{
    const QImage image = paint([&](QPainter &p) {
        // The second number is drawn 20 rows lower so that its pixels cannot mix with those of the
        // first, which is 10 rows tall.
        numbers.draw_number(p, 0, 0, -5, 2);
        numbers.draw_number(p, 0, 20, "3.5", 2);
    });
    EXPECT_EQ(ui_fixture::runs(image, 0, ui_fixture::DIGIT), (Runs{{0, 6}, {8, 14}}));
    EXPECT_EQ(ui_fixture::runs(image, 9, ui_fixture::DIGIT), (Runs{{0, 6}, {8, 14}}));
    EXPECT_TRUE(ui_fixture::runs(image, 10, ui_fixture::DIGIT).empty()) << "digits are 5 x scale tall";
    // The 5 starts at 8, right after the 3's advance of 4 x 2, so the decimal point leaves no gap.
    EXPECT_EQ(ui_fixture::runs(image, 20, ui_fixture::DIGIT), (Runs{{0, 6}, {8, 14}}));
}

TEST_F(RendererTest, IconsReturnTheirDrawnWidthAndUnknownNamesDrawNothing)
{
    // The unknown icon's width starts at -1 so that the 0 checked below must have come from
    // draw_icon.
    int coin_width = 0, lock_width = 0, unknown_width = -1;
    const QImage image = paint([&](QPainter &p) {
        coin_width = numbers.draw_icon(p, 0, 0, "coin", 2);
        lock_width = numbers.draw_icon(p, 20, 0, "lock", 2);
        unknown_width = numbers.draw_icon(p, 40, 0, "sparkles", 2);
    });
    // An icon's width is its drawn pixels without the extra gap text has: the runs below are
    // exactly 8 and 10 wide.
    EXPECT_EQ(coin_width, 8);
    EXPECT_EQ(lock_width, 10);
    EXPECT_EQ(unknown_width, 0);
    EXPECT_EQ(ui_fixture::runs(image, 9, ui_fixture::COIN), (Runs{{0, 8}}));
    EXPECT_EQ(ui_fixture::runs(image, 9, ui_fixture::LOCK), (Runs{{20, 30}}));
    // Looks at the canvas from x = 40 on, where the unknown icon would have landed, clear of the
    // coin and the lock.
    EXPECT_EQ(image.copy(40, 0, 160, 40), ui_fixture::blank(160, 40));
}

TEST(RendererWithoutAtlas, DrawsNothingVisible)
{
    // A default-constructed pixmap is null, as when a sheet failed to load. The three renderers
    // have to accept it and leave the canvas alone.
    const QPixmap none;
    QImage image = ui_fixture::blank(100, 40);
    {
        // The inner block ends the painter before the image is read. The nine-slice tests below do
        // the same.
        QPainter painter(&image);
        BitmapFontRenderer(none).draw_text(painter, 0, 0, "Mochi", 2);
        BitmapNumberRenderer(none).draw_number(painter, 0, 20, 42, 2);
        NineSliceRenderer::draw_nine_slice(painter, none, ui_elements::BORDER_BOX, QRect(0, 0, 100, 40));
    }
    EXPECT_EQ(image, ui_fixture::blank(100, 40));
}

// Which region of the framed piece a target pixel shows when the target is
// large enough for every piece: borders keep their size, the rest stretches.
int region_index(int offset, int length, int near_margin, int far_margin)
{
    // With length 300 and margins of 9, offsets 0 to 8 give 0, 9 to 290 give 1 and 291 to 299 give
    // 2. The near margin is tested first, so it would win if the two overlapped.
    if (offset < near_margin)
        return 0;
    return offset >= length - far_margin ? 2 : 1;
}

TEST(NineSlice, LargeTargetKeepsBordersAndStretchesTheRest)
{
    const auto &box = ui_elements::BORDER_BOX;
    // Placed away from the origin, with spare canvas on all four sides, so that ignoring the
    // target's position or painting outside it shows up.
    const QRect target(5, 7, 300, 200);
    QImage image = ui_fixture::blank(310, 210);
    {
        QPainter painter(&image);
        NineSliceRenderer::draw_nine_slice(painter, ui_fixture::atlas(), box, target);
    }
    // Counts every mismatch but reports the first five, since a shifted frame could otherwise
    // print thousands of lines for this 310 x 210 canvas.
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor expected = Qt::transparent;
            // region_colour takes the column first, then the row. Vertically the top 12 rows of
            // the target and its last 9 are borders; outside the target the canvas must stay
            // transparent.
            if (target.contains(x, y))
                expected = ui_fixture::region_colour(
                    region_index(x - target.x(), target.width(), box.margins.left, box.margins.right),
                    region_index(y - target.y(), target.height(), box.margins.top, box.margins.bottom));
            if (image.pixelColor(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NineSlice, TargetNarrowerThanTheBordersShowsOnlyCornersLaterOnTop)
{
    QImage image = ui_fixture::blank(20, 20);
    {
        QPainter painter(&image);
        // BORDER_BOX: top 12, bottom 9, left 9, right 9; the corners overlap and overhang.
        NineSliceRenderer::draw_nine_slice(painter, ui_fixture::atlas(), ui_elements::BORDER_BOX,
                                           QRect(0, 0, 10, 10));
    }
    // The right corners start at x = 10 - 9 = 1 and the bottom ones at y = 10 - 9 = 1.
    // Bottom-right, on top, covers 1 to 9 both ways; top-left shows at column 0 in rows 0, 10 and
    // 11, top-right in row 0 and below row 9, and bottom-left at column 0 from row 1 to 9.
    const QColor top_left = ui_fixture::region_colour(0, 0), top_right = ui_fixture::region_colour(2, 0);
    const QColor bottom_left = ui_fixture::region_colour(0, 2), bottom_right = ui_fixture::region_colour(2, 2);
    EXPECT_EQ(image.pixelColor(0, 0), top_left);
    EXPECT_EQ(image.pixelColor(0, 11), top_left) << "the top-left corner keeps its 12-pixel height";
    EXPECT_EQ(image.pixelColor(1, 0), top_right);
    EXPECT_EQ(image.pixelColor(9, 11), top_right);
    EXPECT_EQ(image.pixelColor(0, 5), bottom_left);
    EXPECT_EQ(image.pixelColor(5, 5), bottom_right);
    EXPECT_EQ(image.pixelColor(9, 9), bottom_right);
    // These two pixels lie just past the right edge and just below the 12-pixel corners, so the
    // overhang goes down but not sideways.
    EXPECT_EQ(image.pixelColor(10, 0), QColor(Qt::transparent));
    EXPECT_EQ(image.pixelColor(0, 12), QColor(Qt::transparent));
}

TEST(NineSlice, TargetExactlyAsWideAsBothBordersGetsNoMiddleColumn)
{
    QImage image = ui_fixture::blank(18, 60);
    {
        QPainter painter(&image);
        // The borders take 9 + 9 = 18, leaving a middle column of width 0, while 60 - 12 - 9 = 39
        // rows remain for the side edges.
        NineSliceRenderer::draw_nine_slice(painter, ui_fixture::atlas(), ui_elements::BORDER_BOX,
                                           QRect(0, 0, 18, 60));
    }
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 18; ++x) {
            // The middle column's three colours must be absent everywhere. ASSERT stops at the
            // first bad pixel instead of reporting a whole column.
            for (int row = 0; row < 3; ++row)
                ASSERT_NE(image.pixelColor(x, y), ui_fixture::region_colour(1, row)) << x << "," << y;
        }
    }
    // Row 30 lies in the stretched part, which runs from row 12 to row 50.
    EXPECT_EQ(image.pixelColor(0, 30), ui_fixture::region_colour(0, 1)) << "the side edges still stretch";
    EXPECT_EQ(image.pixelColor(17, 30), ui_fixture::region_colour(2, 1));
}

// The art must hold every piece the tables name, at the named place. The
// picture is the one the build draws beside the test program (not whatever
// UI_SPRITE_SHEET resolved to first, which another test's folder may decide).
TEST(ShippedAtlas, EveryDescriptorLiesInsideTheImage)
{
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(ui_elements::UI_SPRITE_SHEET_RESOURCE);
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString() << " is missing: build the sprites target";
    const QImage atlas(path);
    // Separates a file that exists but cannot be decoded from a missing one, reported above. Both
    // checks stop the test, since the bounds would mean nothing without an image.
    ASSERT_FALSE(atlas.isNull()) << path.toStdString();
    const QRect bounds = atlas.rect();

    // Records failures without stopping, so one run lists all the misplaced pieces; what names the
    // piece in the message.
    const auto check = [&](const std::string &what, const AtlasRect &piece) {
        EXPECT_GT(piece.width, 0) << what;
        EXPECT_GT(piece.height, 0) << what;
        EXPECT_TRUE(bounds.contains(QRect(piece.x, piece.y, piece.width, piece.height))) << what;
    };
    for (const auto &[letter, piece] : ui_elements::FONT_LETTERS)
        check("letter " + QString(letter).toStdString(), piece);
    for (const auto &[character, piece] : ui_elements::FONT_NUMBERS)
        check("digit-font glyph " + QString(character).toStdString(), piece);
    for (const auto &[name, piece] : ui_elements::ICONS)
        check("icon " + name.toStdString(), piece);
    const std::pair<const char *, ui_elements::NineSliceElement> frames[] = {
        {"BORDER_BOX", ui_elements::BORDER_BOX},
        {"BUTTON_NORMAL", ui_elements::BUTTON_NORMAL},
        {"BUTTON_PRESSED", ui_elements::BUTTON_PRESSED},
    };
    for (const auto &[name, frame] : frames) {
        check(name, frame.rect);
        // The margins must leave at least one pixel between them for the middle to be stretched
        // from: BORDER_BOX, with 9 + 9, has to be at least 19 wide.
        EXPECT_LT(frame.margins.left + frame.margins.right, frame.rect.width) << name;
        EXPECT_LT(frame.margins.top + frame.margins.bottom, frame.rect.height) << name;
    }
    // The loops above check just the entries that exist, so a dropped one would go unnoticed
    // without these counts. The "Quiet" examples depend on Q having no glyph.
    EXPECT_EQ(ui_elements::FONT_LETTERS.size(), 25u);
    EXPECT_EQ(ui_elements::FONT_LETTERS.count('Q'), 0u);
    EXPECT_EQ(ui_elements::FONT_NUMBERS.size(), 13u);
    EXPECT_EQ(ui_elements::ICONS.size(), 9u);
}

} // namespace
