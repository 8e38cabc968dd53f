// The shape of a picture: which pixels a window shows and takes clicks on,
// and how a picture is drawn where no compositor blends translucent pixels.
#include "catalogue/picture_shape.h"

#include <QTransform>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A picture drawn in characters, one string a row: '#' solid, '+' just
// opaque enough to count (alpha 128), '-' just too faint (alpha 127), '.' clear.
QImage drawn(const std::vector<const char *> &rows)
{
    // The width comes from the first row, so the other rows must be at least as long or the loop
    // reads past their end.
    QImage image(int(std::strlen(rows.front())), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char pixel = rows[std::size_t(y)][x];
            const int alpha = pixel == '#' ? 255 : pixel == '+' ? 128 : pixel == '-' ? 127 : 0;
            // The expectations for without_translucency repeat this colour, so the two have to
            // change together.
            image.setPixel(x, y, qRgba(200, 100, 50, alpha));
        }
    return image;
}

// QRegion merges what it is given into its own bands, so the expected rectangles may be listed in
// any order.
QRegion region_of(const std::vector<QRect> &rects)
{
    QRegion region;
    for (const QRect &rect : rects)
        region += rect;
    return region;
}

struct ShapeCase {
    const char *name;
    std::vector<const char *> rows;
    bool mirrored;
    std::vector<QRect> expected;
};

// googletest finds this overload by argument lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const ShapeCase &row, std::ostream *out)
{
    *out << row.name;
}

class OpaqueRegion : public testing::TestWithParam<ShapeCase> {};

TEST_P(OpaqueRegion, CoversExactlyTheOpaquePixels)
{
    QImage image = drawn(GetParam().rows);
    // Qt moves a transformed image back to the origin, so mirroring 4 columns sends column 0 to
    // column 3. In the mirrored case the bottom run over columns 0 to 2 becomes 1 to 3.
    if (GetParam().mirrored)
        image = image.transformed(QTransform().scale(-1, 1));
    const QRegion shape = picture_shape::opaque_region(image);
    const QRegion expected = region_of(GetParam().expected);
    // An empty exclusive-or means that the same pixels are covered. It comes before the stricter
    // comparison so that a failure tells a wrong area from a different division into rectangles.
    EXPECT_TRUE(shape.xored(expected).isEmpty())
        << "got " << shape.rectCount() << " rects over " << shape.boundingRect().width() << "x"
        << shape.boundingRect().height();
    EXPECT_EQ(shape, expected) << "the same area in the same bands";
}

// The ring shows the division expected: its two middle rows are alike and join into rectangles 2
// high, while the top and bottom rows stay apart. The row "+-#-" sets the limit, with alpha 128
// inside the shape and 127 outside.
INSTANTIATE_TEST_SUITE_P(
    Sprites, OpaqueRegion,
    testing::Values(
        ShapeCase{"Empty", {"....", "....", "...."}, false, {}},
        ShapeCase{"OnePixel", {"....", "..#.", "...."}, false, {QRect(2, 1, 1, 1)}},
        ShapeCase{"Full", {"##", "##"}, false, {QRect(0, 0, 2, 2)}},
        ShapeCase{"RingWithAHole",
                  {"####", "#..#", "#..#", "####"},
                  false,
                  {QRect(0, 0, 4, 1), QRect(0, 1, 1, 2), QRect(3, 1, 1, 2), QRect(0, 3, 4, 1)}},
        ShapeCase{"TwoRunsInARow", {"#.##.#"}, false, {QRect(0, 0, 1, 1), QRect(2, 0, 2, 1), QRect(5, 0, 1, 1)}},
        ShapeCase{"HalfOpaqueCountsTooFaintDoesNot", {"+-#-"}, false, {QRect(0, 0, 1, 1), QRect(2, 0, 1, 1)}},
        ShapeCase{"MirroredFrame", {"#...", "#...", "###."}, true, {QRect(3, 0, 1, 2), QRect(1, 2, 3, 1)}}),
    [](const testing::TestParamInfo<ShapeCase> &info) { return info.param.name; });

TEST(OpaqueRegion, OfANullPictureIsEmpty)
{
    EXPECT_TRUE(picture_shape::opaque_region(QImage()).isEmpty());
}

TEST(WithoutTranslucency, OnlyPixelsNeitherSolidNorClearAreTranslucent)
{
    EXPECT_FALSE(picture_shape::has_translucency(drawn({"#..#", "...."})));
    EXPECT_TRUE(picture_shape::has_translucency(drawn({"#..#", "..+."})));
    EXPECT_TRUE(picture_shape::shape_of(drawn({"-"})).translucent) << "too faint to show, still translucent";
}

// The limit is the same as for the shape, so the solid pixels are those a window shows: alpha 128
// becomes 255 and alpha 127 becomes 0.
TEST(WithoutTranslucency, EveryPixelIsSolidInItsOwnColourOrClear)
{
    const QImage solid = picture_shape::without_translucency(drawn({"#+-."}));
    EXPECT_EQ(solid.pixel(0, 0), qRgba(200, 100, 50, 255));
    EXPECT_EQ(solid.pixel(1, 0), qRgba(200, 100, 50, 255)) << "not darkened by its old alpha";
    EXPECT_EQ(qAlpha(solid.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(solid.pixel(3, 0)), 0);
}

// Counts alpha 255 exactly, so a pixel that was merely faded would lower the sum instead of
// passing as kept.
int solid_pixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

// The share moves in steps and not pixel by pixel: a tenth of 256 would be about 26, yet 32
// remain, one in eight. An opacity just above 0 may leave nothing.
TEST(Dissolved, KeepsTheShareOfPixelsItsOpacitySaysInWholeCells)
{
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(qRgba(10, 20, 30, 255));
    EXPECT_EQ(solid_pixels(picture_shape::dissolved(square, 1.0, 1)), 256);
    EXPECT_EQ(solid_pixels(picture_shape::dissolved(square, 0.5, 1)), 128);
    EXPECT_EQ(solid_pixels(picture_shape::dissolved(square, 0.1, 1)), 32);
    EXPECT_EQ(solid_pixels(picture_shape::dissolved(square, 1e-16, 1)), 0);

    // In cells of 4 (a picture enlarged four times) whole cells go at once.
    const QImage cells = picture_shape::dissolved(square, 0.5, 4);
    // Compares opposite corners of each 4 by 4 cell, (0, 0) with (3, 3) for the first; they differ
    // if the pattern is applied to single pixels.
    for (int y = 0; y < 16; y += 4)
        for (int x = 0; x < 16; x += 4)
            EXPECT_EQ(qAlpha(cells.pixel(x, y)), qAlpha(cells.pixel(x + 3, y + 3))) << x << "," << y;

    // A pixel that was clear stays clear whatever the opacity.
    EXPECT_EQ(solid_pixels(picture_shape::dissolved(drawn({"#.", ".#"}), 1.0, 1)), 2);
}

// Qt takes an empty mask as no mask at all. An empty shape therefore has to become a mask that is
// not empty but lies wholly outside the window.
TEST(WindowShape, AnEmptyShapeLeavesNothingOfTheWindow)
{
    QWidget window;
    window.setFixedSize(10, 10);
    // A real shape is set first, so a call that did nothing for the empty region would leave this
    // one behind and fail the last check.
    picture_shape::set_window_shape(window, QRegion(2, 2, 3, 3));
    EXPECT_EQ(window.mask(), QRegion(2, 2, 3, 3));
    picture_shape::set_window_shape(window, QRegion());
    EXPECT_FALSE(window.mask().isEmpty()) << "an empty mask would give back the whole square";
    EXPECT_TRUE(window.mask().intersected(window.rect()).isEmpty());
}

} // namespace
