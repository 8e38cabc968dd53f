// Cutting strips and sheets, stepping frames, and the placeholder, on tiny
// pictures written by the tests.
#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "support/data_folder.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A picture whose every cell has a colour of its own, so a cut frame tells
// where it came from.
QImage cells_picture(int width, int height, int cell)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The division comes first and drops the remainder, so a cell is one flat colour: with
    // 32-pixel cells x = 70 lies in column 2 and gets red 40. Red counts columns and green counts
    // rows in steps of 20, which leaves room for 13 of each before a value passes 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x / cell * 20, y / cell * 20, 200));
    return image;
}

QColor cell_colour(int column, int row)
{
    // Has to use the same steps of 20 and the same blue as cells_picture, or no cut frame would
    // match.
    return QColor(column * 20, row * 20, 200);
}

// Points the resource lookup at a temporary pack that starts empty, so a sprite is found only if
// the test wrote it. Pictures have to be written before a SpriteManager is built, because
// loaded_animations is already filled when the constructor returns.
class SpriteManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::reset_data_folder();
        qputenv("PIPPALOO_RESOURCES", pack_.path().toLocal8Bit());
        config::initialize();
    }
    // The variable belongs to the whole process; left set, it would send later tests to a folder
    // that is deleted along with pack_.
    void TearDown() override { qunsetenv("PIPPALOO_RESOURCES"); }

    void write(const QString &relative_path, const QImage &image)
    {
        const QString path = pack_.path() + "/" + relative_path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A failed ASSERT leaves only this helper; the test that called it goes on, already marked
        // as failed.
        ASSERT_TRUE(image.save(path, "PNG"));
    }
    void write_bytes(const QString &relative_path, const QByteArray &bytes)
    {
        const QString path = pack_.path() + "/" + relative_path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Closed by its destructor on return, so the bytes are on disk before a SpriteManager
        // reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void write_strip(const char *animation, int width)
    {
        // The file name comes from the catalogue entry, so the animation must be one that mochi
        // has. A height of 32 makes the strip a single row of frames.
        write(mochi().base_path + "/" + mochi().animations.find(animation)->file, cells_picture(width, 32, 32));
    }
    static const PetTypeEntry &mochi() { return *find_cat_type("mochi"); }
    static QColor frame_colour(const AnimationRecord &record, int index)
    {
        // One pixel is enough to name the cell, because cells_picture fills each cell with a
        // single colour.
        return record.frames[std::size_t(index)].toImage().pixelColor(0, 0);
    }

    QTemporaryDir pack_;
};

TEST_F(SpriteManagerTest, StripsAreCutIntoWhole32PixelFrames)
{
    // 128 / 32 gives 4 frames. 100 / 32 gives 3, and the 4 pixels left over are dropped. 20 / 32
    // gives none, so dance is not loaded at all.
    write_strip("idle", 128);
    write_strip("idle2", 100);
    write_bytes(mochi().base_path + "/Sleep.png", "not a picture");
    write_strip("dance", 20); // narrower than one frame
    SpriteManager sprites(mochi(), 96);

    EXPECT_EQ(sprites.loaded_animations.at("idle").frame_count, 4);
    EXPECT_EQ(sprites.loaded_animations.at("idle2").frame_count, 3);
    EXPECT_EQ(frame_colour(sprites.loaded_animations.at("idle"), 3), cell_colour(3, 0));
    EXPECT_EQ(sprites.loaded_animations.count("sleep"), 0u) << "a file that yields no frame is left out";
    EXPECT_EQ(sprites.loaded_animations.count("dance"), 0u);
    EXPECT_EQ(sprites.loaded_animations.count("cry"), 0u) << "a missing file is skipped";
    EXPECT_EQ(sprites.current_animation, "idle");
}

TEST_F(SpriteManagerTest, CowPosesComeFromCellsNoLoopReads)
{
    // Every cell of this sheet has a colour of its own, so a pose that shares
    // a cell with the idle or eating loop shows up as a shared colour.
    write("sprites/Cow/Cows/cows_spritesheet_brown.png", cells_picture(128, 160, 32));
    // The sheet of 128 by 160 pixels has 4 columns and 5 rows of 32-pixel cells, so its 20 cells
    // have 20 different colours and equal colours mean the same cell.
    SpriteManager sprites(*find_cat_type("brown_cow"), 96);

    const auto &idle = sprites.loaded_animations.at("idle");
    const auto &eating = sprites.loaded_animations.at("eating");
    // The loop below reads four frames of each by index, so the counts are asserted first.
    ASSERT_EQ(idle.frame_count, 4);
    ASSERT_EQ(eating.frame_count, 4);
    for (const char *pose : {"sleep", "pickup"}) {
        const auto &record = sprites.loaded_animations.at(pose);
        ASSERT_EQ(record.frame_count, 1) << pose;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(frame_colour(record, 0), frame_colour(idle, i)) << pose << " is idle frame " << i;
            EXPECT_NE(frame_colour(record, 0), frame_colour(eating, i)) << pose << " is eating frame " << i;
        }
    }
    // The two poses must not share a cell with each other either, or picking a cow up would look
    // like its sleep.
    EXPECT_NE(frame_colour(sprites.loaded_animations.at("sleep"), 0),
              frame_colour(sprites.loaded_animations.at("pickup"), 0));
    EXPECT_EQ(sprites.loaded_animations.at("idle2").frame_count, 2);
    EXPECT_EQ(sprites.loaded_animations.at("run").frame_count, 4);
}

TEST_F(SpriteManagerTest, BirdIdleIsRowTwoOfSixteenPixelCells)
{
    write("sprites/Bird/Garden Birds_Download/Spritesheets/spritesheet_crow.png", cells_picture(64, 64, 16));
    SpriteManager sprites(*find_cat_type("crow"), 64);

    const auto &idle = sprites.loaded_animations.at("idle");
    ASSERT_EQ(idle.frame_count, 4);
    // The sheet has 4 by 4 cells of 16 pixels. Idle comes from row 2, counted from zero, so frame
    // i must have red i * 20 and green 40.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame_colour(idle, i), cell_colour(i, 2));
    const QPixmap drawn = sprites.get_current_sprite();
    // The 16-pixel cell is enlarged fourfold to fill the window's 64.
    EXPECT_EQ(drawn.size(), QSize(64, 64));
}

TEST_F(SpriteManagerTest, MissingSheetGivesThePinkPlaceholder)
{
    // No sheet was written, so none of the cow's animations can be cut, and the placeholder is
    // entered under idle alone.
    SpriteManager sprites(*find_cat_type("white_cow"), 96);
    ASSERT_EQ(sprites.loaded_animations.size(), 1u);
    EXPECT_EQ(sprites.loaded_animations.at("idle").type, AnimationRecord::Type::Pixmap);

    const QImage drawn = sprites.get_current_sprite().toImage();
    EXPECT_EQ(drawn.size(), QSize(96, 96));
    // The middle lies within the placeholder, whose alpha of 200 lets some background through;
    // column 19 is the last one before it begins.
    EXPECT_EQ(drawn.pixelColor(48, 48).alpha(), 200);
    EXPECT_EQ(drawn.pixelColor(19, 48).alpha(), 0) << "inset 20 pixels";
    EXPECT_TRUE(sprites.current_shape().translucent) << "drawn solid where nothing composites";

    // The cow's entry has a pickup, but it was not loaded, so the request leaves idle in place.
    sprites.set_animation("pickup");
    EXPECT_EQ(sprites.current_animation, "idle");
}

TEST_F(SpriteManagerTest, FramesStepAndAOneShotRunsItsCallbackOnce)
{
    write_strip("idle", 128);
    write_strip("dance", 128);
    SpriteManager sprites(mochi(), 96);

    std::vector<int> seen;
    // The frame is noted before the step, so six rounds show frames 0 to 3 and then the wrap to 0
    // and 1.
    for (int i = 0; i < 6; ++i) {
        seen.push_back(sprites.current_frame);
        sprites.next_frame();
    }
    EXPECT_EQ(seen, std::vector<int>({0, 1, 2, 3, 0, 1}));

    int calls = 0;
    // With looping off the animation starts at frame 0, halts on frame 3 and stays there; further
    // steps neither wrap nor run the callback again.
    sprites.set_animation("dance", false, [&] { ++calls; });
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        seen.push_back(sprites.current_frame);
        sprites.next_frame();
    }
    EXPECT_EQ(seen, std::vector<int>({0, 1, 2, 3, 3, 3}));
    EXPECT_EQ(calls, 1);
}

TEST_F(SpriteManagerTest, SettingTheCurrentAnimationKeepsItsFrame)
{
    write_strip("idle", 128);
    SpriteManager sprites(mochi(), 96);
    sprites.next_frame();
    sprites.next_frame();
    bool called = false;
    // Asking for the animation already shown does not restart it, yet the new loop flag and
    // callback are taken over: the frame stays 2 while animation_loop turns false.
    sprites.set_animation("idle", false, [&] { called = true; });
    EXPECT_EQ(sprites.current_frame, 2);
    EXPECT_FALSE(sprites.animation_loop);

    sprites.set_animation("happy"); // not loaded: nothing changes
    EXPECT_EQ(sprites.current_frame, 2);
    EXPECT_FALSE(sprites.animation_loop);
    // From frame 2 of 4, one step reaches the last frame and the next runs past it. The callback
    // given before the refused request must still be the one that runs.
    sprites.next_frame();
    sprites.next_frame();
    EXPECT_TRUE(called);
}

TEST_F(SpriteManagerTest, AMissingAnimationIsReportedOnceWhileDebugging)
{
    write_strip("idle", 128);
    SpriteManager sprites(mochi(), 96);

    config::DEBUG_MODE = false;
    testing::internal::CaptureStdout();
    // Asked for while debugging is off, this prints nothing and must not mark sad as reported, or
    // the last line expected below would not appear.
    sprites.set_animation("sad");
    const std::string quiet = testing::internal::GetCapturedStdout();

    config::DEBUG_MODE = true;
    testing::internal::CaptureStdout();
    // Six requests for two names print two lines, as a name is reported only the first time.
    for (int press = 0; press < 3; ++press) {
        sprites.set_animation("idle2");
        sprites.set_animation("happy");
    }
    sprites.set_animation("sad"); // asked for before, but never reported
    const std::string debugging = testing::internal::GetCapturedStdout();
    // Put back before the checks, because DEBUG_MODE is a global and would make later tests print.
    config::DEBUG_MODE = false;

    EXPECT_EQ(quiet, "");
    EXPECT_EQ(debugging, "⚠️ Animation 'idle2' not found, staying on 'idle'\n"
                         "⚠️ Animation 'happy' not found, staying on 'idle'\n"
                         "⚠️ Animation 'sad' not found, staying on 'idle'\n");
}

TEST_F(SpriteManagerTest, DrawnFramesAreScaledMirroredAndWrapped)
{
    QImage strip(64, 32, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    strip.setPixelColor(0, 0, Qt::red); // top-left pixel of frame 0
    write(mochi().base_path + "/Idle.png", strip);
    SpriteManager sprites(mochi(), 96);

    QImage drawn = sprites.get_current_sprite().toImage();
    ASSERT_EQ(drawn.size(), QSize(96, 96));
    // A 32-pixel frame in a 96-pixel window grows by 3, so the red pixel covers 0 to 2 in both
    // directions and (3, 3) is already clear.
    EXPECT_EQ(drawn.pixelColor(2, 2), QColor(Qt::red)) << "nearest neighbour: a 3x3 block";
    EXPECT_EQ(drawn.pixelColor(3, 3).alpha(), 0);

    sprites.set_flipped(true);
    drawn = sprites.get_current_sprite().toImage();
    // Mirrored, the red block moves to columns 93 to 95, so it reaches the right edge.
    EXPECT_EQ(drawn.pixelColor(95, 0), QColor(Qt::red));

    // Only two frames are loaded, so 7 has to be wrapped, 7 % 2 = 1, before it can index them.
    sprites.current_frame = 7; // set from outside beyond the last frame
    EXPECT_FALSE(sprites.get_current_sprite().isNull());
}

TEST_F(SpriteManagerTest, WindowsOfOneAnimalShareFramesUntilTheLastCloses)
{
    QImage strip(64, 32, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    write(mochi().base_path + "/Idle.png", strip);
    {
        // The enclosing block destroys both managers before the file is replaced; with one of them
        // still alive the red frames would still be held.
        SpriteManager first(mochi(), 96);
        SpriteManager second(mochi(), 96);
        // Copies of a QPixmap keep its cacheKey, while decoding the file twice would give two
        // different keys, so equal keys show that the frame is shared.
        EXPECT_EQ(first.loaded_animations.at("idle").frames[0].cacheKey(),
                  second.loaded_animations.at("idle").frames[0].cacheKey())
            << "one decoded frame for both windows";

        second.set_flipped(true);
        QImage painted(96, 96, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            // The inner block destroys the painter, which finishes the painting before `painted`
            // is compared.
            QPainter painter(&painted);
            second.draw_current(painter);
        }
        // QImage compares the format along with the pixels, so the sprite is first converted to
        // the premultiplied format of `painted`.
        EXPECT_EQ(painted, second.get_current_sprite().toImage().convertToFormat(painted.format()))
            << "the window paints exactly the picture its shape is made from";
    }
    strip.fill(Qt::blue);
    write(mochi().base_path + "/Idle.png", strip);
    SpriteManager later(mochi(), 96);
    EXPECT_EQ(later.get_current_sprite().toImage().pixelColor(48, 48), QColor(Qt::blue))
        << "with every window gone, the file is read afresh";
}

TEST_F(SpriteManagerTest, ShapeIsTheDrawnFramesOpaquePixelsInEachFacing)
{
    QImage strip(64, 32, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    strip.setPixelColor(0, 0, Qt::red);   // frame 0: its top-left pixel
    strip.setPixelColor(63, 31, Qt::red); // frame 1: its bottom-right pixel
    write(mochi().base_path + "/Idle.png", strip);
    SpriteManager sprites(mochi(), 96);
    QStringList names; // the windows' server frames go by these names

    EXPECT_EQ(sprites.current_shape().region, QRegion(0, 0, 3, 3)) << "enlarged with the frame";
    names << sprites.current_picture().name;
    sprites.set_flipped(true);
    // Mirroring moves the block's left edge from 0 to 96 - 3 = 93 and leaves y alone. Frame 1 has
    // its pixel at (31, 31) within the cell, so its block starts at (93, 93), or at (0, 93) when
    // mirrored.
    EXPECT_EQ(sprites.current_shape().region, QRegion(93, 0, 3, 3));
    names << sprites.current_picture().name;
    sprites.next_frame();
    EXPECT_EQ(sprites.current_shape().region, QRegion(0, 93, 3, 3));
    names << sprites.current_picture().name;
    sprites.set_flipped(false);
    EXPECT_EQ(sprites.current_shape().region, QRegion(93, 93, 3, 3));
    names << sprites.current_picture().name;
    sprites.current_frame = 2; // wraps to frame 0, as drawn
    EXPECT_EQ(sprites.current_shape().region, QRegion(0, 0, 3, 3));
    EXPECT_EQ(sprites.current_picture().name, names.front()) << "the same picture, the same name";
    // Keeps the first of each name, so names.front() still belongs to frame 0 unmirrored when the
    // second window is compared with it.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 4) << "a name of its own for each picture";
    SpriteManager other_window(mochi(), 96);
    EXPECT_EQ(other_window.current_picture().name, names.front()) << "shared by the animal's windows";
}

TEST_F(SpriteManagerTest, ShapeOfAPictureSmallerThanTheWindowIsCentredLikeItsDrawing)
{
    SpriteManager sprites(mochi(), 96); // no strips in the pack: nothing to draw
    EXPECT_TRUE(sprites.current_shape().region.isEmpty());

    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    AnimationRecord record;
    record.type = AnimationRecord::Type::Pixmap;
    // The 8 by 4 picture is enlarged until it is 96 wide, which makes it 48 high and leaves (96 -
    // 48) / 2 = 24 pixels free above and below.
    record.pixmap = QPixmap::fromImage(small.scaled(8, 4)); // kept in proportion: 96 x 48
    // Put into the map after the shape has been asked for once; the next call must see the new
    // record, so the earlier empty shape may not be kept.
    sprites.loaded_animations[config::IDLE_ANIMATION_NAME] = std::move(record);
    EXPECT_EQ(sprites.current_shape().region, QRegion(0, 24, 96, 48));
    EXPECT_FALSE(sprites.current_shape().translucent);
}

} // namespace
