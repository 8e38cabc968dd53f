// Desktop items: how pictures are cut, how balls fall, bounce, slide and are
// thrown, and how an item is removed.
#include "catalogue/config.h"
#include "objects/desktop_item.h"
#include "resource_folder.h"
#include "support/fakes.h"
#include "support/window_fakes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using test_support::ResourceFolder;

const QString BALL = QStringLiteral("sprites/items/BlueBall.png");
// Items are shown at three times their frame size: 16 * 3 = 48.
constexpr int BALL_SIDE = 48;
constexpr int FLOOR_1080 = 1080 - 50; // floor line of a 1080-pixel-high screen
// Where the ball's top edge is when its bottom touches the floor line: 1030 - 48 = 982.
constexpr int BALL_REST_Y = FLOOR_1080 - BALL_SIDE;

class DesktopItemTest : public testing::Test {
protected:
    // The picture must be on disk before an item is made, since the constructor loads it. The
    // strip holds four frames of 16 pixels.
    DesktopItemTest() { resources.write_strip(BALL, {64, 16}, 16); }

    // Places the ball and then sets its speed, in pixels a tick. The tests call update_physics()
    // themselves; timers fire only while events are processed, so the ticks stay countable.
    std::unique_ptr<DesktopItem> make_ball(QPoint at, double velocity_x = 0.0, double velocity_y = 0.0)
    {
        auto ball = std::make_unique<DesktopItem>(BALL, "toy", 16, true);
        ball->move(at);
        ball->velocity_x = velocity_x;
        ball->velocity_y = velocity_y;
        return ball;
    }

    fakes::FakeDesktop desktop;
    ResourceFolder resources;
};

// Delivers the event at once, without the queue. The local position is worked out from where the
// widget is now, so a widget that moved under an earlier event still gets matching coordinates.
void send_mouse(QWidget &widget, QEvent::Type type, QPoint global, Qt::MouseButton button)
{
    // As in Qt itself, a release no longer lists its button as held, and a move names no button of
    // its own but only the held ones.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, widget.mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// One jump from start to end. The points are global, and the distance between them decides the
// speed of a throw.
void drag(QWidget &widget, QPoint from, QPoint to)
{
    send_mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send_mouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    send_mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton);
}

// ---- pictures -------------------------------------------------------------

struct PictureCase {
    const char *name;
    QSize picture;
    // Used both to draw the strip and to cut it, and times three it gives the side of the item's
    // window.
    int frame_size;
    bool physics;
    int expected_frames;
    // Size after scaling; it may be smaller than the window when the picture is not square.
    QSize expected_frame;
    bool expected_animated;
};

// GoogleTest finds this by its name and argument type, and prints the row's name instead of its
// raw bytes when a case fails.
void PrintTo(const PictureCase &row, std::ostream *out)
{
    *out << row.name;
}

class DesktopItemPicture : public DesktopItemTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(DesktopItemPicture, CutsThePictureIntoFittedFrames)
{
    const PictureCase &row = GetParam();
    const QString path = QStringLiteral("sprites/items/%1.png").arg(row.name);
    resources.write_strip(path, row.picture, row.frame_size);

    DesktopItem item(path, "toy", row.frame_size, row.physics);

    // The window stays square whatever the picture's shape.
    EXPECT_EQ(item.size(), QSize(row.frame_size * 3, row.frame_size * 3));
    ASSERT_EQ(item.frames.size(), row.expected_frames);
    EXPECT_EQ(item.is_animated, row.expected_animated);
    for (int i = 0; i < item.frames.size(); ++i) {
        EXPECT_EQ(item.frames[i].size(), row.expected_frame) << "frame " << i;
        // Each frame shows its own column of the picture, unblended.
        EXPECT_EQ(item.frames[i].toImage().pixel(0, 0), ResourceFolder::frame_colour(i).rgba()) << "frame " << i;
    }
}

// A picture with physics keeps only its first frame, however wide the strip. The 20x16 one is kept
// whole and fitted into 48x48: 16 * 48 / 20 = 38.4, so 38 high. The 10x4 one has no full column of
// 16, so it yields no frames and the loop over them checks nothing.
INSTANTIATE_TEST_SUITE_P(Sheets, DesktopItemPicture,
                         testing::Values(PictureCase{"bed_sheet", {144, 48}, 48, false, 3, {144, 144}, true},
                                         PictureCase{"ball_sheet", {64, 16}, 16, true, 1, {48, 48}, false},
                                         PictureCase{"mouse_sheet", {32, 8}, 8, true, 1, {24, 24}, false},
                                         PictureCase{"square", {16, 16}, 16, false, 1, {48, 48}, false},
                                         PictureCase{"not_square", {20, 16}, 16, false, 1, {48, 38}, false},
                                         PictureCase{"narrower_than_a_frame", {10, 4}, 16, false, 0, {}, true}),
                         [](const testing::TestParamInfo<PictureCase> &info) {
                             // Becomes part of the test's name, so each row's name must be unique
                             // and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(DesktopItemTest, AnimatedBedStepsItsFramesAndSaysSoOnlyInDebugMode)
{
    resources.write_strip("sprites/items/Bed.png", {144, 48}, 48);
    // The flag is global and would leak into later tests. Only EXPECT checks stand before it is
    // put back, as a failing ASSERT would leave the test early.
    const bool debug_before = config::DEBUG_MODE;

    config::DEBUG_MODE = false;
    testing::internal::CaptureStdout();
    DesktopItem quiet("sprites/items/Bed.png", "bed", 48);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    config::DEBUG_MODE = true;
    testing::internal::CaptureStdout();
    DesktopItem bed("sprites/items/Bed.png", "bed", 48);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loaded animated item: 3 frames\n");
    config::DEBUG_MODE = debug_before;

    ASSERT_NE(bed.animation_timer, nullptr);
    EXPECT_TRUE(bed.animation_timer->isActive());
    EXPECT_EQ(bed.animation_timer->interval(), config::ANIMATION_SPEED);
    std::vector<int> shown;
    for (int step = 0; step < 4; ++step) {
        // Stepped by hand instead of waiting for the timer. From frame 0 of three, four steps give
        // 1, 2, 0, 1, which takes in the wrap.
        bed.next_frame();
        shown.push_back(bed.current_frame);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(DesktopItemTest, UnreadablePictureGivesThePinkPlaceholder)
{
    resources.write_bytes("sprites/items/Broken.png", "not a png");
    // A missing file and one that is no picture must end the same way: a warning with the resolved
    // path, and one frame of the default size.
    for (const char *path : {"sprites/items/Missing.png", "sprites/items/Broken.png"}) {
        testing::internal::CaptureStdout();
        DesktopItem item(path, "food");
        const std::string printed = testing::internal::GetCapturedStdout();

        const QString resolved = config::get_resource_path(path);
        EXPECT_EQ(printed, "Warning: Could not load item sprite: " + resolved.toStdString() + "\n");
        ASSERT_EQ(item.frames.size(), 1);
        // A pixmap may hand out its colours premultiplied by alpha; plain ARGB32 makes them
        // comparable with qRgba.
        const QImage placeholder = item.frames[0].toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(placeholder.size(), QSize(48, 48));
        EXPECT_EQ(placeholder.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(placeholder.pixel(24, 24), qRgba(255, 200, 200, 200));
        EXPECT_FALSE(item.is_animated);
        EXPECT_TRUE(item.isVisible());
    }
}

TEST_F(DesktopItemTest, AnItemFloatsWithBedsBelowTheToys)
{
    // Must exist before the items, because it records them as they are constructed, in that order.
    fakes::FakeWindowSystem window_system;
    DesktopItem ball(BALL, "toy", 16, true);
    // Takes the ball's picture on purpose: the layer cannot come from the image.
    DesktopItem bed(BALL, "bed", 16);
    using Layer = platform::FloatingLayer;
    const std::vector<std::pair<QWidget *, Layer>> floating{{&ball, Layer::Item}, {&bed, Layer::Bed}};
    EXPECT_EQ(window_system.floating, floating);
}

TEST_F(DesktopItemTest, AnItemOwnsOnlyItsOpaquePixelsFrameByFrame)
{
    QImage sheet(48, 16, QImage::Format_ARGB32); // three frames: a dot top-left, a dot bottom-right, nothing
    sheet.fill(Qt::transparent);
    sheet.setPixelColor(0, 0, Qt::red);
    // Column 31 is the last of the second frame (16 to 31). In the frame it is pixel (15, 15), and
    // scaled by three it covers 45 to 47 both ways.
    sheet.setPixelColor(31, 15, Qt::red);
    resources.write_image("sprites/items/Bed.png", sheet);
    DesktopItem bed("sprites/items/Bed.png", "bed", 16);
    ASSERT_TRUE(bed.is_animated);

    EXPECT_EQ(bed.mask(), QRegion(0, 0, 3, 3));
    bed.next_frame();
    EXPECT_EQ(bed.mask(), QRegion(45, 45, 3, 3));
    bed.next_frame();
    // Compared within the item's own rectangle, so a mask lying wholly outside it would also count
    // as owning no pixel.
    EXPECT_TRUE(bed.mask().intersected(bed.rect()).isEmpty());
}

TEST_F(DesktopItemTest, WhereNothingCompositesTheTranslucentPlaceholderIsDrawnSolid)
{
    fakes::FakeWindowSystem window_system;
    resources.write_bytes("sprites/items/Broken.png", "not a png");
    testing::internal::CaptureStdout();
    DesktopItem item("sprites/items/Broken.png", "food");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(test_support::shown(item).pixel(24, 24), qRgba(255, 200, 200, 200));
    // Switched while the item is already open: the next picture must follow without the item being
    // made anew. Blending the pink over black would give about (200, 157, 157); instead the colour
    // stays and only alpha goes from 200 to 255.
    window_system.set_compositing(false);
    EXPECT_EQ(test_support::shown(item).pixel(24, 24), qRgba(255, 200, 200, 255)) << "pink, not darkened";
    EXPECT_EQ(qAlpha(test_support::shown(item).pixel(0, 0)), 0);
}

// ---- physics --------------------------------------------------------------

TEST_F(DesktopItemTest, BallFallsFasterEachTickThenBouncesLowerUntilItRests)
{
    // Starts 100 pixels above rest, at 982 - 100 = 882. Each tick adds 0.5 to the speed and then
    // moves by it, dropping the fraction: 0.5 leaves 882, 1.0 gives 883, 1.5 gives 884, 2.0 gives
    // 886.
    auto ball = make_ball({100, BALL_REST_Y - 100});
    std::vector<int> heights;
    std::vector<double> rebounds;
    int rest_tick = 0;
    for (int tick = 1; tick <= 200 && rest_tick == 0; ++tick) {
        // Taken before the tick, as a landing turns the speed round within it. Touching the ground
        // counts as a landing only if the ball was not on its way up.
        const double falling = ball->velocity_y;
        ball->update_physics();
        heights.push_back(ball->y());
        if (ball->y() == BALL_REST_Y && falling >= 0) {
            rebounds.push_back(ball->velocity_y);
            if (ball->velocity_y == 0.0)
                rest_tick = tick;
        }
    }
    EXPECT_EQ(std::vector<int>(heights.begin(), heights.begin() + 6),
              (std::vector<int>{882, 883, 884, 886, 888, 891}));
    EXPECT_EQ(heights[19], BALL_REST_Y); // first landing on the twentieth tick, at 10 pixels a tick
    // Each rebound is 0.6 of the impact: 10 gives 6, 5.5 gives 3.3, 2.7 gives 1.62. The last, 1.38
    // * 0.6 = 0.828, is under one pixel a tick and becomes 0.
    ASSERT_EQ(rebounds.size(), 4u);
    EXPECT_DOUBLE_EQ(rebounds[0], -6.0);
    EXPECT_DOUBLE_EQ(rebounds[1], -3.3);
    EXPECT_NEAR(rebounds[2], -1.62, 1e-9);
    EXPECT_EQ(rebounds[3], 0.0); // the 1.38 impact would rebound slower than a pixel a tick
    EXPECT_EQ(rest_tick, 61);
    EXPECT_EQ(ball->x(), 100);
}

// Counts what a resting ball asks of the window system.
class EventCounter : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Paint ||
            event->type() == QEvent::UpdateRequest)
            ++count;
        // False lets the event go on to the ball, so counting does not change what it does.
        return false;
    }
    int count = 0;
};

TEST_F(DesktopItemTest, RestingBallStaysPutAndAsksForNothing)
{
    auto ball = make_ball({300, BALL_REST_Y});
    // Clears the moves and paints left from making and placing the ball, which would otherwise be
    // counted.
    QApplication::processEvents();
    EventCounter counter;
    ball->installEventFilter(&counter);
    for (int tick = 0; tick < 100; ++tick) {
        ball->update_physics();
        ASSERT_EQ(ball->pos(), QPoint(300, BALL_REST_Y)) << "tick " << tick;
        ASSERT_EQ(ball->velocity_y, 0.0) << "tick " << tick;
    }
    // Repaints are queued, so any that the ticks asked for reach the counter only now.
    QApplication::processEvents();
    EXPECT_EQ(counter.count, 0);
}

TEST_F(DesktopItemTest, FrictionSlowsTheBallUntilItNoLongerSlides)
{
    auto ball = make_ball({300, BALL_REST_Y}, 3.0);
    std::vector<int> steps;
    for (int tick = 0; tick < 30; ++tick) {
        const int before = ball->x();
        // Friction comes before the move: the first tick slows 3.0 to 2.85 and slides 2 pixels.
        // The seventh still has 2.095, the eighth 1.99 and so 1 pixel; by the twenty-second 0.97
        // no longer moves it. That makes 7 * 2 + 14 = 28 pixels.
        const double speed = ball->velocity_x;
        ball->update_physics();
        EXPECT_DOUBLE_EQ(ball->velocity_x, speed * 0.95);
        steps.push_back(ball->x() - before);
    }
    // Two pixels a tick while above 2, one while above 1, then nothing.
    const std::vector<int> expected = {2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1,
                                       1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(ball->x(), 328);
}

TEST_F(DesktopItemTest, BallBouncesOffBothOuterEdgesOfTheDesktop)
{
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};

    // Friction takes 10 to 9.5, which would carry the ball past the edge 5 pixels away. It is set
    // exactly against the edge, and the speed turns round at 0.6 of its size.
    auto right = make_ball({3840 - BALL_SIDE - 5, BALL_REST_Y}, 10.0);
    EXPECT_EQ(right->max_x, 3840);
    right->update_physics();
    EXPECT_EQ(right->x(), 3840 - BALL_SIDE);
    EXPECT_DOUBLE_EQ(right->velocity_x, -9.5 * 0.6);

    auto left = make_ball({3, BALL_REST_Y}, -10.0);
    EXPECT_EQ(left->min_x, 0);
    left->update_physics();
    EXPECT_EQ(left->x(), 0);
    EXPECT_DOUBLE_EQ(left->velocity_x, 9.5 * 0.6);
}

TEST_F(DesktopItemTest, FloorIsThePetsGroundLineOfTheScreenUnderTheBallElseTheNearest)
{
    struct Row {
        const char *name;
        std::vector<QRect> screens;
        QPoint start;
        QPoint rest;
    };
    // Ground lines are 50 pixels above each screen's bottom: 900 - 50 = 850 for the shorter one,
    // and 200 + 1024 - 50 = 1174 for the lower one.
    const QRect primary(0, 0, 1920, 1080);
    const std::vector<Row> rows = {
        {"a shorter second screen", {primary, QRect(1920, 0, 1920, 900)}, {2000, 700}, {2000, 850 - BALL_SIDE}},
        {"a second screen placed lower",
         {primary, QRect(1920, 200, 1280, 1024)},
         {2000, 300},
         {2000, 1174 - BALL_SIDE}},
        {"beyond the right edge: the nearest screen, then the edge pushes it back",
         {primary, QRect(1920, 0, 1920, 900)},
         {5000, 1000},
         {3840 - BALL_SIDE, 850 - BALL_SIDE}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the ball is made, since it has its side bounds from the moment it is
        // constructed.
        desktop.screens = row.screens;
        auto ball = make_ball(row.start);
        for (int tick = 0; tick < 200; ++tick)
            ball->update_physics();
        EXPECT_EQ(ball->pos(), row.rest);
    }
}

TEST_F(DesktopItemTest, AfterAScreenIsUnpluggedItemsComeBackOntoTheNearest)
{
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 1024)};
    auto ball = make_ball({2500, 1100});
    // Its size comes from the frame size alone, 48 * 3 = 144, although the picture is the ball's.
    auto bed = std::make_unique<DesktopItem>(BALL, "bed", 48, false);
    bed->move(2200, 1200 - bed->height());
    auto inside = make_ball({300, 500});

    desktop.screens = {QRect(0, 0, 1920, 1080)}; // the second screen goes
    // Changing the fake's screens leaves the items as they are; keep_on_screen() has to be called
    // for each. It pulls in what lies outside, and leaves the third ball hanging in mid-air
    // because its place is still on a screen.
    for (DesktopItem *item : {ball.get(), bed.get(), inside.get()})
        item->keep_on_screen();
    EXPECT_EQ(ball->pos(), QPoint(1920 - BALL_SIDE, BALL_REST_Y));
    EXPECT_EQ(bed->pos(), QPoint(1920 - 144, 1030 - 144)) << "standing on the ground line";
    EXPECT_EQ(inside->pos(), QPoint(300, 500)) << "left where it was";
    EXPECT_EQ(ball->max_x, 1920) << "the bounds follow";
}

TEST_F(DesktopItemTest, ScreenLeftOfZeroWidensTheBoundsButZeroStaysInside)
{
    // The leftmost screen is listed second, so the bounds must come from all screens and not from
    // the first.
    desktop.screens = {QRect(1920, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)};
    auto ball = make_ball({100, 100});
    EXPECT_EQ(ball->min_x, -1280);
    EXPECT_EQ(ball->max_x, 3840);

    // The only screen starts at 1920, yet the left bound is 0: zero is always part of the range.
    desktop.screens = {QRect(1920, 0, 1920, 1080)};
    auto lone = make_ball({2000, 100});
    EXPECT_EQ(lone->min_x, 0);
}

// ---- input ----------------------------------------------------------------

TEST_F(DesktopItemTest, DragMovesTheBallAndItsReleaseThrowsIt)
{
    auto ball = make_ball({500, 500});
    send_mouse(*ball, QEvent::MouseButtonPress, {510, 520}, Qt::LeftButton);
    EXPECT_TRUE(ball->dragging);
    // Where the item was gripped, from its top-left corner: (510, 520) - (500, 500). Moves keep
    // this offset, so (560, 500) puts the ball at (550, 480).
    EXPECT_EQ(ball->drag_position, QPoint(10, 20));

    send_mouse(*ball, QEvent::MouseMove, {560, 500}, Qt::LeftButton);
    EXPECT_EQ(ball->pos(), QPoint(550, 480));
    ball->update_physics(); // held: no gravity
    EXPECT_EQ(ball->pos(), QPoint(550, 480));
    EXPECT_EQ(ball->velocity_y, 0.0);

    send_mouse(*ball, QEvent::MouseMove, {660, 480}, Qt::LeftButton);
    send_mouse(*ball, QEvent::MouseButtonRelease, {660, 480}, Qt::LeftButton);
    EXPECT_FALSE(ball->dragging);
    // A tenth of the whole way from press to release: 660 - 510 = 150 gives 15, and 480 - 520 =
    // -40 gives -4. The last move alone would have given 10 and -2.
    EXPECT_DOUBLE_EQ(ball->velocity_x, 15.0);
    EXPECT_DOUBLE_EQ(ball->velocity_y, -4.0);
}

TEST_F(DesktopItemTest, AnItemIsStampedWhenPlacedAndWhenThePersonLetsGoOfIt)
{
    // Made before the ball, which is stamped with this clock's time in its constructor.
    fakes::FakeClock clock;
    auto ball = make_ball({500, 500});
    EXPECT_EQ(ball->handled_at, clock.now) << "placed from the menu";

    clock.now += 30;
    send_mouse(*ball, QEvent::MouseButtonPress, {510, 510}, Qt::LeftButton);
    EXPECT_EQ(ball->handled_at, clock.now - 30) << "held, not yet put down";
    // Sends a second press though the first was never released; the grip simply starts again, and
    // the release sets the stamp.
    drag(*ball, {510, 510}, {600, 450});
    EXPECT_EQ(ball->handled_at, clock.now) << "thrown";

    clock.now += 30;
    send_mouse(*ball, QEvent::MouseButtonPress, {610, 460}, Qt::RightButton);
    send_mouse(*ball, QEvent::MouseButtonRelease, {610, 460}, Qt::RightButton);
    EXPECT_EQ(ball->handled_at, clock.now - 30) << "removing it is no play";
}

TEST_F(DesktopItemTest, ThrowSpeedIsClampedToTwentyEachWay)
{
    struct Throw {
        QPoint to;
        double velocity_x;
        double velocity_y;
    };
    // The first row pulls 300 pixels left, which would be -30 and is cut to -20. The last stays
    // far inside the limit and shows that fractions of a pixel are kept: 3 and 7 pixels give 0.3
    // and 0.7.
    for (const Throw &row : {Throw{{200, 500}, -20.0, 0.0}, Throw{{900, 1000}, 20.0, 20.0},
                             Throw{{520, 100}, 2.0, -20.0}, Throw{{503, 507}, 0.3, 0.7}}) {
        auto ball = make_ball({490, 490});
        drag(*ball, {500, 500}, row.to);
        EXPECT_DOUBLE_EQ(ball->velocity_x, row.velocity_x) << row.to.x() << "," << row.to.y();
        EXPECT_DOUBLE_EQ(ball->velocity_y, row.velocity_y) << row.to.x() << "," << row.to.y();
    }
}

TEST_F(DesktopItemTest, EveryItemLetGoDropsToTheGroundUnthrownAndWithoutABounce)
{
    resources.write_strip("sprites/items/Fish.png", {16, 16}, 16);
    resources.write_strip("sprites/items/Yarn.png", {48, 16}, 16); // an animated toy without physics
    resources.write_strip("sprites/items/Bed.png", {144, 48}, 48);
    struct Row {
        const char *name;
        const char *path;
        const char *kind;
        int frame_size;
        QPoint let_go;
        QPoint rest;
    };
    for (const Row &row : {
             Row{"yarn held up in the air",
                 "sprites/items/Yarn.png",
                 "toy",
                 16,
                 {500, 200},
                 {500, FLOOR_1080 - 48}},
             Row{"a bed dropped from high up",
                 "sprites/items/Bed.png",
                 "bed",
                 48,
                 {700, 50},
                 {700, FLOOR_1080 - 144}},
             Row{"food left below the screen and beside the desktop",
                 "sprites/items/Fish.png",
                 "food",
                 16,
                 {-410, 2990},
                 {0, FLOOR_1080 - 48}},
         }) {
        SCOPED_TRACE(row.name);
        // Made without the physics argument, so none of the three bounces or can be thrown; they
        // only fall once let go.
        DesktopItem item(row.path, row.kind, row.frame_size);
        item.move(100, 100);
        EXPECT_FALSE(item.is_moving()) << "it opens where it rests, perhaps on a window";

        // Gripped 10 pixels in from the corner both ways, hence the same 10 added to the target.
        // The release leaves the item exactly there, even outside the desktop; the ticks bring it
        // back.
        drag(item, {110, 110}, row.let_go + QPoint(10, 10));
        EXPECT_EQ(item.pos(), row.let_go);
        EXPECT_FALSE(item.press_pos.has_value()) << "never thrown";
        ASSERT_TRUE(item.is_moving());
        bool rose_while_falling = false;
        for (int tick = 0; tick < 300 && item.is_moving(); ++tick) {
            const int before = item.y();
            item.update_physics();
            // A move upwards counts as a bounce only if the item was still above the floor line.
            // The food starts far below it and has to be lifted, which is no bounce.
            rose_while_falling = rose_while_falling || (item.y() < before && before + item.height() < FLOOR_1080);
            EXPECT_EQ(item.velocity_x, 0.0);
        }
        EXPECT_FALSE(item.is_moving()) << "at rest, it stops its ticks";
        EXPECT_EQ(item.pos(), row.rest);
        EXPECT_FALSE(rose_while_falling) << "no bounce";
    }
}

TEST_F(DesktopItemTest, AnItemCaughtAsItFallsDropsAfreshWhenLetGoAgain)
{
    resources.write_strip("sprites/items/Bed.png", {144, 48}, 48);
    DesktopItem bed("sprites/items/Bed.png", "bed", 48);
    bed.move(300, 100);
    // Let go where it was gripped: the release alone starts the fall, without any movement.
    drag(bed, {310, 110}, {310, 110});
    for (int tick = 0; tick < 10; ++tick)
        bed.update_physics();
    // Ten ticks of 0.5 make 5.0, a speed that would show in the next fall if the catch did not
    // clear it.
    ASSERT_GT(bed.velocity_y, 4.0);

    drag(bed, bed.pos() + QPoint(10, 10), {1510, 110});
    EXPECT_EQ(bed.pos(), QPoint(1500, 100));
    EXPECT_EQ(bed.velocity_y, 0.0);
    bed.update_physics();
    // The fresh 0.5 is cut to no movement at all, where a leftover 5 would have dropped the bed at
    // once.
    EXPECT_EQ(bed.pos(), QPoint(1500, 100)) << "half a pixel in its first tick, as from rest";
}

TEST_F(DesktopItemTest, RightClickHidesTheItemAndStopsItsTimers)
{
    resources.write_strip("sprites/items/Bed.png", {144, 48}, 48);
    auto ball = make_ball({400, 400});
    DesktopItem bed("sprites/items/Bed.png", "bed", 48);
    ASSERT_TRUE(ball->physics_timer->isActive());
    ASSERT_TRUE(bed.animation_timer->isActive());

    send_mouse(*ball, QEvent::MouseButtonPress, {410, 410}, Qt::RightButton);
    EXPECT_TRUE(ball->isVisible()); // the press alone does nothing
    // The release does the removing, so the item stays visible for as long as the right button is
    // held.
    send_mouse(*ball, QEvent::MouseButtonRelease, {410, 410}, Qt::RightButton);
    send_mouse(bed, QEvent::MouseButtonPress, bed.geometry().center(), Qt::RightButton);
    send_mouse(bed, QEvent::MouseButtonRelease, bed.geometry().center(), Qt::RightButton);

    EXPECT_FALSE(ball->isVisible());
    EXPECT_FALSE(bed.isVisible());
    EXPECT_FALSE(ball->physics_timer->isActive());
    EXPECT_FALSE(bed.animation_timer->isActive());
}

TEST_F(DesktopItemTest, ABallAtRestCostsNoTicksUntilItIsThrownOrItsGroundMoves)
{
    auto ball = make_ball({400, BALL_REST_Y - 100}, 3.0);
    ASSERT_TRUE(ball->is_moving());
    // The ball stops its own timer once it rests, which ends the loop; 300 only keeps a ball that
    // never settles from hanging the test.
    for (int tick = 0; tick < 300 && ball->physics_timer->isActive(); ++tick)
        ball->update_physics();
    EXPECT_FALSE(ball->is_moving()) << "lying on the ground, it stops its ticks";
    EXPECT_EQ(ball->y(), BALL_REST_Y);

    // 60 right and 80 up give a speed of (6, -8), and the release must start the stopped timer
    // again.
    drag(*ball, ball->geometry().center(), ball->geometry().center() + QPoint(60, -80));
    EXPECT_TRUE(ball->is_moving()) << "thrown, it flies again";

    for (int tick = 0; tick < 300 && ball->physics_timer->isActive(); ++tick)
        ball->update_physics();
    desktop.screens = {QRect(0, 0, 1920, 900)}; // its screen shrinks under it
    // With the timer stopped no tick would notice the new ground line at 850, so this call has to
    // wake the ball.
    ball->keep_on_screen();
    EXPECT_TRUE(ball->is_moving()) << "the ground moved: it falls to the new one";
}

TEST_F(DesktopItemTest, ClosedBallWakesIfShownAgain)
{
    auto ball = make_ball({400, 400});
    // Closing only hides the ball and stops its ticks; the object lives on, so show() must start
    // them again at the same interval.
    ball->close();
    EXPECT_FALSE(ball->physics_timer->isActive());
    ball->show();
    EXPECT_TRUE(ball->physics_timer->isActive());
    EXPECT_EQ(ball->physics_timer->interval(), DesktopItem::PHYSICS_INTERVAL_MS);
}

} // namespace
