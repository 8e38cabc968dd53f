// Heart particles: what they load and print, their rise-and-fade timeline,
// and their end.
#include "catalogue/config.h"
#include "objects/particle_effect.h"
#include "resource_folder.h"
#include "support/window_fakes.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using test_support::ResourceFolder;

const QString HEART = QStringLiteral("sprites/Particles/Heart.png");

// What one paint of the particle puts in its middle.
QColor painted_centre(ParticleEffect &particle)
{
    QImage image(particle.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; on a cleared one the centre's alpha comes from the
    // particle alone and can be read as its opacity.
    image.fill(Qt::transparent);
    particle.render(&image);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The sheet is cut into 16 pixel columns, so its width fixes the frame count: 96 gives 6, 15 gives
// none. end_tick is the first tick after which the particle is hidden.
struct TimelineCase {
    const char *name;
    int sheet_width;
    int frame_count;
    int end_tick;
};

void PrintTo(const TimelineCase &row, std::ostream *out)
{
    *out << row.name;
}

class HeartTimeline : public testing::TestWithParam<TimelineCase> {};

// Ticks are made by calling update_particle directly; no event loop runs, so the 100 ms timer
// cannot add one of its own.
TEST_P(HeartTimeline, RisesFadesAndEndsOnSchedule)
{
    const TimelineCase &row = GetParam();
    ResourceFolder resources;
    resources.write_strip(HEART, {row.sheet_width, 16}, 16);
    testing::internal::CaptureStdout();
    QPointer<ParticleEffect> particle = new ParticleEffect(700, 400);
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(particle->frames.size(), row.frame_count);
    // A 16 pixel frame is shown four times enlarged; without frames the widget has a side of 16.
    const int side = row.frame_count > 0 ? 64 : 16;
    EXPECT_EQ(particle->geometry(), QRect(700, 400, side, side)); // the given point is the top-left
    EXPECT_TRUE(particle->isVisible());
    EXPECT_EQ(particle->timer->interval(), 100);
    EXPECT_TRUE(particle->timer->isActive());

    // Tick 0 checks the state before the first step. The last tick still moves the particle up by
    // 2, so 11 ticks end at y 378, but it is hidden by then and its picture is not looked at.
    for (int tick = 0; tick <= row.end_tick; ++tick) {
        SCOPED_TRACE(testing::Message() << "after tick " << tick);
        if (tick > 0)
            particle->update_particle();
        EXPECT_EQ(particle->y(), 400 - 2 * tick);
        if (tick == row.end_tick)
            break;
        ASSERT_TRUE(particle->isVisible());
        // With no frames there is no picture to compare, and the modulo below would divide by
        // zero.
        if (row.frame_count > 0) {
            const QColor centre = painted_centre(*particle);
            const QColor expected = ResourceFolder::frame_colour(tick % row.frame_count);
            const double opacity = 1.0 - 0.1 * tick;
            EXPECT_NEAR(centre.alphaF(), opacity, 0.01);
            if (tick < 8) { // hues blur as the alpha falls towards zero
                EXPECT_NEAR(centre.hue(), expected.hue(), 2);
            }
        }
    }
    EXPECT_FALSE(particle->isVisible());
    EXPECT_FALSE(particle->timer->isActive());
    EXPECT_TRUE(particle->end_timer->isActive());
    EXPECT_EQ(particle->end_timer->interval(), 100);
    EXPECT_TRUE(particle->end_timer->isSingleShot());

    // Fires the single shot by hand instead of waiting 100 ms. timeout is a private signal of
    // QTimer, hence the call by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(particle->end_timer, "timeout"));
    // A deferred delete is normally carried out by an event loop; none runs here, so the event is
    // delivered explicitly before the null check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(particle.isNull());
}

// Either the fade or the third round ends it, whichever comes first: six frames would need 18
// ticks, but the opacity is used up by tick 10 and tick 11 hides it; two frames finish three
// rounds in 6 ticks and are hidden on tick 7.
INSTANTIATE_TEST_SUITE_P(FrameCounts, HeartTimeline,
                         testing::Values(TimelineCase{"six_frames_fade_out", 96, 6, 11},
                                         TimelineCase{"two_frames_run_three_rounds", 32, 2, 7},
                                         TimelineCase{"no_frames_end_at_once", 15, 0, 1}),
                         [](const testing::TestParamInfo<TimelineCase> &info) {
                             return std::string(info.param.name);
                         });

struct LoadCase {
    const char *name;
    QSize sheet;    // empty: no file
    QByteArray raw; // written instead of a picture when not empty
    QString effect_type;
    int frame_count;
    std::string warning; // printed whatever the debug switch
    std::string loaded;  // printed only while debugging
};

void PrintTo(const LoadCase &row, std::ostream *out)
{
    *out << row.name;
}

class HeartLoading : public testing::TestWithParam<LoadCase> {
protected:
    // The switch is global and the test's last pass leaves it on; TearDown also runs after a
    // failed assertion.
    void TearDown() override { config::DEBUG_MODE = false; }
};

TEST_P(HeartLoading, WarnsAlwaysAndSaysWhatItLoadedOnlyWhileDebugging)
{
    const LoadCase &row = GetParam();
    ResourceFolder resources;
    if (!row.raw.isEmpty())
        resources.write_bytes(HEART, row.raw);
    else if (!row.sheet.isEmpty())
        resources.write_strip(HEART, row.sheet, 16);

    for (const bool debugging : {false, true}) {
        SCOPED_TRACE(debugging ? "debugging" : "not debugging");
        config::DEBUG_MODE = debugging;
        testing::internal::CaptureStdout();
        ParticleEffect particle(10, 10, row.effect_type);
        // The whole output is compared, so an extra line fails too, and a warning must read the
        // same with the switch on or off.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), debugging ? row.warning + row.loaded : row.warning);
        EXPECT_EQ(particle.frames.size(), row.frame_count);
        for (const QPixmap &frame : particle.frames)
            EXPECT_EQ(frame.size(), QSize(64, 64));
    }
}

// A sheet of 100 pixels gives 6 frames with 4 pixels left over. One of 15 is too narrow for a
// frame yet counts as loaded: no warning, just the debug lines with 0.
INSTANTIATE_TEST_SUITE_P(
    Sheets, HeartLoading,
    testing::Values(
        LoadCase{"six_whole_frames",
                 {96, 16},
                 {},
                 "heart",
                 6,
                 "",
                 "Loaded heart sprite: 96x16, 6 frames\nLoaded 6 heart frames\n"},
        LoadCase{"remainder_ignored",
                 {100, 16},
                 {},
                 "heart",
                 6,
                 "",
                 "Loaded heart sprite: 100x16, 6 frames\nLoaded 6 heart frames\n"},
        LoadCase{"too_narrow",
                 {15, 16},
                 {},
                 "heart",
                 0,
                 "",
                 "Loaded heart sprite: 15x16, 0 frames\nLoaded 0 heart frames\n"},
        LoadCase{"missing", {}, {}, "heart", 0, "Heart sprite not found: sprites/Particles/Heart.png\n", ""},
        LoadCase{"undecodable",
                 {},
                 "not a png",
                 "heart",
                 0,
                 "Failed to load sprite: sprites/Particles/Heart.png\n",
                 ""},
        LoadCase{"other_type", {96, 16}, {}, "sparkle", 0, "", ""}),
    [](const testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

TEST(ParticleEffect, CloseOnlyHidesItAndItStillEndsOnSchedule)
{
    ResourceFolder resources;
    resources.write_strip(HEART, {96, 16}, 16);
    testing::internal::CaptureStdout();
    QPointer<ParticleEffect> particle = new ParticleEffect(0, 0);
    testing::internal::GetCapturedStdout();

    particle->close();
    EXPECT_TRUE(particle->isHidden());
    EXPECT_TRUE(particle->timer->isActive());
    for (int tick = 0; tick < 11; ++tick)
        particle->update_particle();
    EXPECT_FALSE(particle->timer->isActive());
    EXPECT_TRUE(particle->end_timer->isActive());
    // The end timer has not fired, so the particle still exists and the test must free it.
    delete particle;
}

// A QRegion's rectangles never overlap, so their areas add up to the pixel count.
int pixels_in(const QRegion &region)
{
    int count = 0;
    for (const QRect &rect : region)
        count += rect.width() * rect.height();
    return count;
}

bool has_translucent_pixels(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0 && qAlpha(image.pixel(x, y)) != 255)
                return true;
    return false;
}

TEST(ParticleEffect, HeartOwnsItsPixelsAndDissolvesWhereNothingComposites)
{
    fakes::FakeWindowSystem window_system;
    ResourceFolder resources;
    QImage sheet(32, 16, QImage::Format_ARGB32); // two frames: a 4-pixel dot, then nothing
    sheet.fill(Qt::transparent);
    sheet.setPixelColor(8, 8, Qt::red);
    resources.write_image(HEART, sheet);
    testing::internal::CaptureStdout();
    ParticleEffect heart(0, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(heart.mask(), QRegion(32, 32, 4, 4)) << "the dot, enlarged four times";
    EXPECT_EQ(window_system.floating.back(),
              std::make_pair(static_cast<QWidget *>(&heart), platform::FloatingLayer::Heart));

    heart.update_particle();
    // To Qt an empty region means no mask at all, so the test asks that the mask miss the widget,
    // not that it be empty.
    EXPECT_TRUE(heart.mask().intersected(heart.rect()).isEmpty()) << "an empty frame takes nothing";

    // The compositor stops: a full square of solid red fades by losing pixels.
    resources.write_strip(HEART, {64, 16}, 16);
    testing::internal::CaptureStdout();
    ParticleEffect square(0, 0);
    testing::internal::GetCapturedStdout();
    window_system.set_compositing(false);
    int previous = pixels_in(square.mask());
    EXPECT_EQ(previous, 64 * 64);
    // Nine ticks stop short of the end: the opacity goes from 0.9 to 0.1, and four frames would
    // need 12 ticks for three rounds.
    for (int tick = 1; tick <= 9; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        square.update_particle();
        const int shown = pixels_in(square.mask());
        EXPECT_LT(shown, previous);
        // Each tick should drop about 410 of the 4096 pixels; the tolerance is 256, so at tick 5
        // between 1792 and 2304 may remain.
        EXPECT_NEAR(shown, 64 * 64 * square.opacity, 64 * 64 / 16.0);
        EXPECT_FALSE(has_translucent_pixels(test_support::shown(square)));
        previous = shown;
    }
    window_system.set_compositing(true);
    // No tick comes between, so the mask must be made anew by the switch itself.
    EXPECT_EQ(pixels_in(square.mask()), 64 * 64) << "composited, it fades whole again";
}

} // namespace
