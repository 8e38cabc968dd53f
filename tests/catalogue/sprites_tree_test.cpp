// The sprites tree the build draws beside the program: every picture the
// catalogue, the item menu, the heart and the tray name is there, decodes, and
// is big enough for the way it is cut, with something drawn in every frame,
// and no animation shows a still pose of another in its loop.
#include "catalogue/cat_types.h"
#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr int STRIP_FRAME = 32;
constexpr int HEART_FRAME = 16;
constexpr int HEART_MIN_FRAMES = 4;
const QString TOYS_FOLDER = QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/CatItems/CatToys");
const QString BEDS_FOLDER = QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/CatItems/Beds");
const QString HEART_SHEET = QStringLiteral("sprites/Particles/Heart.png");
// The still poses: lying down and being held up. A loop of any other
// animation that holds one of their pictures flashes it by every cycle.
const QStringList STILL_POSES = {QStringLiteral("sleep"), QStringLiteral("laydown"), QStringLiteral("pickup")};
const QString TRAY_PICTURE =
    QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual/Idle.png");

testing::AssertionResult decodes(const QString &relative_path, QImage &picture)
{
    const QString path = config::get_resource_path(relative_path);
    if (!QFileInfo::exists(path))
        return testing::AssertionFailure() << qPrintable(relative_path) << " is missing";
    picture = QImage(path);
    if (picture.isNull())
        return testing::AssertionFailure() << qPrintable(relative_path) << " does not decode";
    return testing::AssertionSuccess();
}

bool has_drawn_pixel(const QImage &picture, const QRect &cell)
{
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0)
                return true;
    return false;
}

// A row of square frames read from the top edge: whole frames only, at least
// `min_frames` of them, and none left blank.
testing::AssertionResult holds_frames(const QString &relative_path, int frame, int min_frames = 1)
{
    QImage picture;
    if (testing::AssertionResult result = decodes(relative_path, picture); !result)
        return result;
    const int frames = picture.width() / frame;
    if (picture.width() % frame != 0 || picture.height() < frame || frames < min_frames)
        return testing::AssertionFailure()
               << qPrintable(relative_path) << " is " << picture.width() << "x" << picture.height() << ", not "
               << min_frames << " or more whole " << frame << "-pixel frames";
    for (int i = 0; i < frames; ++i)
        if (!has_drawn_pixel(picture, QRect(i * frame, 0, frame, frame)))
            return testing::AssertionFailure() << qPrintable(relative_path) << " frame " << i << " is blank";
    return testing::AssertionSuccess();
}

// The cells one animation names lie inside the sheet, and none is blank.
testing::AssertionResult names_cells_inside(const QImage &sheet, int cell, const SheetAnimationSpec &layout)
{
    const int columns = sheet.width() / cell;
    const int count = layout.form == SheetAnimationSpec::Form::WholeRow ? columns : layout.frame_count;
    if (count < 1 || layout.start_column + count > columns || layout.row >= sheet.height() / cell)
        return testing::AssertionFailure() << "row " << layout.row << ", columns " << layout.start_column << " to "
                                           << layout.start_column + count - 1 << " lie outside a " << sheet.width()
                                           << "x" << sheet.height() << " sheet";
    for (int i = 0; i < count; ++i)
        if (!has_drawn_pixel(sheet, QRect((layout.start_column + i) * cell, layout.row * cell, cell, cell)))
            return testing::AssertionFailure()
                   << "cell (" << layout.row << ", " << layout.start_column + i << ") is blank";
    return testing::AssertionSuccess();
}

class SpritesTreeTest : public testing::Test {
protected:
    // Resources resolve beside the test program, where the build drew them.
    void SetUp() override { qunsetenv("PIPPALOO_RESOURCES"); }
};

TEST_F(SpritesTreeTest, ResolvesToTheTreeBesideTheProgram)
{
    const QString sprites = config::get_resource_path("sprites");
    EXPECT_TRUE(QFileInfo(sprites).isDir()) << "build the sprites target first";
    EXPECT_TRUE(sprites.startsWith(QCoreApplication::applicationDirPath())) << qPrintable(sprites);
}

TEST_F(SpritesTreeTest, EveryStripHoldsWholeFrames)
{
    for (const PetTypeEntry &entry : CAT_TYPES) {
        if (entry.sprite_type == QLatin1String("spritesheet"))
            continue;
        for (const auto &[animation, source] : entry.animations)
            EXPECT_TRUE(holds_frames(entry.base_path + "/" + source.file, STRIP_FRAME))
                << qPrintable(entry.key) << " " << qPrintable(animation);
    }
}

TEST_F(SpritesTreeTest, EverySheetHoldsTheCellsItsMapNames)
{
    for (const PetTypeEntry &entry : CAT_TYPES) {
        if (entry.sprite_type != QLatin1String("spritesheet"))
            continue;
        SCOPED_TRACE(entry.key.toStdString());
        EXPECT_EQ(entry.frame_size, entry.is_bird() ? 16 : 32);
        QImage sheet;
        ASSERT_TRUE(decodes(entry.base_path + "/" + entry.sprite_sheet, sheet));
        EXPECT_EQ(sheet.width() % entry.frame_size, 0) << "sheet width " << sheet.width();
        EXPECT_EQ(sheet.height() % entry.frame_size, 0) << "sheet height " << sheet.height();
        for (const auto &[animation, source] : entry.animations) {
            ASSERT_TRUE(source.cells.has_value()) << qPrintable(animation);
            EXPECT_TRUE(names_cells_inside(sheet, entry.frame_size, *source.cells)) << qPrintable(animation);
        }
    }
}

TEST_F(SpritesTreeTest, NoLoopShowsAStillPose)
{
    // Compared as the program cuts them, so a map whose cells overlap is
    // caught as surely as a pose drawn twice.
    for (const PetTypeEntry &entry : CAT_TYPES) {
        SCOPED_TRACE(entry.key.toStdString());
        const SpriteManager sprites(entry);
        ASSERT_EQ(sprites.loaded_animations.size(), std::size_t(entry.animations.size())) << "every picture loads";
        for (const QString &pose : STILL_POSES) {
            const auto pose_record = sprites.loaded_animations.find(pose);
            if (pose_record == sprites.loaded_animations.end())
                continue;
            for (const auto &[animation, record] : sprites.loaded_animations) {
                if (STILL_POSES.contains(animation))
                    continue;
                for (std::size_t i = 0; i < record.frames.size(); ++i)
                    for (std::size_t j = 0; j < pose_record->second.frames.size(); ++j)
                        EXPECT_NE(record.frames[i].toImage(), pose_record->second.frames[j].toImage())
                            << qPrintable(animation) << " frame " << i << " is " << qPrintable(pose) << " frame "
                            << j;
            }
        }
    }
}

TEST_F(SpritesTreeTest, EveryMenuItemHoldsWholeFramesOfItsSize)
{
    // Cut as the items cut them: balls and beds in squares of their height,
    // the toy mouse in 8-pixel squares, the plain toy in 16-pixel ones.
    const struct {
        QString path;
        int frame;
    } items[] = {
        {TOYS_FOLDER + "/BlueBall-Sheet.png", 16},   {TOYS_FOLDER + "/PinkBall-Sheet.png", 16},
        {TOYS_FOLDER + "/OrangeBall-Sheet.png", 16}, {TOYS_FOLDER + "/Mouse-Sheet.png", 8},
        {TOYS_FOLDER + "/CatToy.png", 16},           {BEDS_FOLDER + "/CatBedPink.png", 48},
        {BEDS_FOLDER + "/CatBedBlue.png", 48},       {BEDS_FOLDER + "/CatBedPurple.png", 48},
        {BEDS_FOLDER + "/CatBedRed.png", 48},        {BEDS_FOLDER + "/CatBedGreen.png", 48},
        {BEDS_FOLDER + "/CatBedBrown.png", 48},
    };
    for (const auto &item : items)
        EXPECT_TRUE(holds_frames(item.path, item.frame));
}

TEST_F(SpritesTreeTest, HeartSheetHoldsEnoughFramesForAWholeLife)
{
    // Fewer than four frames would end a heart before it has faded out.
    EXPECT_TRUE(holds_frames(HEART_SHEET, HEART_FRAME, HEART_MIN_FRAMES));
}

TEST_F(SpritesTreeTest, TrayPictureIsThere)
{
    EXPECT_TRUE(holds_frames(TRAY_PICTURE, STRIP_FRAME));
}

} // namespace
