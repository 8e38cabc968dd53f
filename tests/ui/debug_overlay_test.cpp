/*
 * Checks the debug overlay at two levels: first the debug_view functions, fed a plain EngineView
 * and the fixture's own environment, then a real DebugOverlay over a BehaviorManager. There the
 * data comes from the shared World and from a PlacedPet whose rectangle a test can move. The
 * fixture turns the global DEBUG_MODE on before each test and off afterwards. Screens, window
 * system, pet and engine have to be set up before the overlay, because it is placed and shown as
 * it is built. What it draws is then read back pixel by pixel.
 */
#include "ui/debug_overlay.h"

#include "behavior/behavior_manager.h"
#include "behavior/pet_host.h"
#include "catalogue/config.h"
#include "support/fakes.h"
#include "support/window_fakes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The overlay reads only where the pet window is.
class PlacedPet final : public PetHost {
public:
    const PetTypeEntry &pet_type() const override { return *find_cat_type("mochi"); }
    QRect pet_geometry() const override { return geometry; }
    void move_pet(int x, int y) override { geometry.moveTo(x, y); }
    double velocity_y() const override { return 0; }
    void set_velocity_y(double) override {}
    // Throwing makes a test fail at once should the overlay begin to reach for more than the pet's
    // place.
    SpriteManager &sprite_manager() override { throw std::logic_error("not drawn by the overlay"); }
    PetStats &stats() override { throw std::logic_error("not read by the overlay"); }
    ProgressionSystem &progression() override { throw std::logic_error("not read by the overlay"); }
    const std::vector<DesktopItem *> &items() const override { return no_items; }
    // items() returns a reference, so the empty list has to be a member that lives as long as the
    // pet.
    const std::vector<DesktopItem *> no_items;
    void show_notification(const QString &, const QString &) override {}

    QRect geometry{400, 300, 96, 96};
};

// No title leaves the surface without a window, while an empty title gives it a window whose title
// is empty. The label test needs the two apart: the first is labelled "Window", the second has no
// label.
Surface surface(const char *type, int x, int y, int width, std::optional<QString> title = std::nullopt)
{
    Surface made{type, x, y, width, 10, std::nullopt};
    if (title) {
        WindowInfo window;
        window.title = *title;
        made.window = window;
    }
    return made;
}

debug_view::EngineView view_with_target(std::optional<int> x, std::optional<int> y)
{
    return {QRect(400, 300, 96, 96), "walk", true, x, y};
}

class DebugOverlayTest : public testing::Test {
protected:
    void SetUp() override { config::DEBUG_MODE = true; }
    void TearDown() override { config::DEBUG_MODE = false; }

    static QImage canvas()
    {
        QImage image(1280, 720, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }
    QImage painted(const debug_view::EngineView &view)
    {
        QImage image = canvas();
        QPainter painter(&image);
        debug_view::paint(painter, environment, view);
        return image;
    }

    fakes::FakeDesktop desktop;
    fakes::ScriptedRandom random;
    ScreenEnvironment environment;
    World world; // what the engines see
};

struct TargetCase {
    const char *name;
    std::optional<int> target_x;
    std::optional<int> target_y;
    std::optional<QPoint> marker;
    std::optional<QString> text_line;
};

TEST_F(DebugOverlayTest, TargetIsShownOnlyForANonZeroX)
{
    const std::optional<QPoint> none;
    const std::optional<QString> no_line;
    const TargetCase cases[] = {
        {"absent", std::nullopt, std::nullopt, none, no_line},
        {"x of 0 means no target", 0, 250, none, no_line},
        {"absent y: the pet's top edge", 700, std::nullopt, QPoint(700, 300), QString("Target: (700, N/A)")},
        {"y of 0: the pet's top edge", 700, 0, QPoint(700, 300), QString("Target: (700, N/A)")},
        {"both set", 700, 250, QPoint(700, 250), QString("Target: (700, 250)")},
        {"negative x counts", -40, 250, QPoint(-40, 250), QString("Target: (-40, 250)")},
    };
    for (const TargetCase &row : cases) {
        SCOPED_TRACE(row.name);
        const debug_view::EngineView view = view_with_target(row.target_x, row.target_y);
        EXPECT_EQ(debug_view::target_point(view), row.marker);
        const QStringList lines = debug_view::status_lines(environment, view);
        // Three lines are expected in each case, and a target adds a fourth. The size is asserted
        // first, so that lines[3] is not read from a shorter list.
        ASSERT_EQ(lines.size(), row.text_line ? 4 : 3);
        if (row.text_line) {
            EXPECT_EQ(lines[3], *row.text_line);
        }
    }
}

TEST_F(DebugOverlayTest, StatusLinesCountTheScanAndDescribeThePet)
{
    // Bottom is the top plus the height: 300 + 96 = 396, and 884 + 64 = 948 below. QRect::bottom()
    // would give one less.
    EXPECT_EQ(debug_view::status_lines(environment, {QRect(400, 300, 96, 96), "idle", false, {}, {}}),
              QStringList(
                  {"Surfaces: 0 | Perches: 0", "Pet: (400, 300) Bottom: 396", "State: idle | On Ground: False"}));

    environment.surfaces = {surface("ground", 0, 980, 1920)};
    environment.perches = {Perch{"corner", 10, 20, std::nullopt, "top-left"}};
    EXPECT_EQ(debug_view::status_lines(environment, {QRect(-5, 884, 64, 64), "flying", true, {}, {}}),
              QStringList(
                  {"Surfaces: 1 | Perches: 1", "Pet: (-5, 884) Bottom: 948", "State: flying | On Ground: True"}));
}

TEST_F(DebugOverlayTest, WindowLabelsAreCutToTwentyCharacters)
{
    EXPECT_EQ(debug_view::surface_label(surface("window_top", 0, 0, 10, QString("Terminal"))),
              QString("Terminal"));
    // "A very long window" is 18 characters, the space after it is the 19th and the t the 20th, so
    // the cut may fall inside a word.
    EXPECT_EQ(debug_view::surface_label(surface("window_top", 0, 0, 10, QString("A very long window title here"))),
              QString("A very long window t"));
    EXPECT_EQ(debug_view::surface_label(surface("window_top", 0, 0, 10, QString(""))), std::nullopt);
    EXPECT_EQ(debug_view::surface_label(surface("window_top", 0, 0, 10)), QString("Window"));
}

TEST_F(DebugOverlayTest, PaintsSurfacesPerchesTargetAndPetMarkersInTheirColours)
{
    environment.surfaces = {
        surface("ground", 0, 600, 1280), surface("window_top", 800, 200, 300, QString("Editor")),
        surface("window_bottom", 800, 500, 300, QString("Editor")), surface("roof", 100, 650, 300)};
    environment.perches = {Perch{"corner", 200, 100, std::nullopt, "top-left"}};
    const QImage image = painted(view_with_target(900, 400));

    const auto colour_at = [&image](int x, int y) { return image.pixelColor(x, y); };
    EXPECT_EQ(colour_at(640, 600), QColor(0, 255, 0, 150));           // ground
    EXPECT_EQ(colour_at(1000, 200), QColor(0, 150, 255, 200));        // window top
    // rgb() leaves the alpha out of the comparison: this line is smoothed over two rows, so its
    // opacity differs from that of the pen.
    EXPECT_EQ(colour_at(1000, 500).rgb(), QColor(0, 255, 255).rgb()); // window bottom
    EXPECT_EQ(colour_at(250, 650).alpha(), 0);                        // unknown kinds are not drawn
    EXPECT_EQ(colour_at(200, 95), QColor(255, 200, 0, 255));          // top of the corner perch's circle
    EXPECT_EQ(colour_at(900 + 14, 400), QColor(255, 0, 0, 255));      // the target's cross
    EXPECT_EQ(colour_at(400 + 9, 300), QColor(255, 0, 255, 255));     // the cross on the pet's corner
    EXPECT_EQ(colour_at(400 + 90, 396), QColor(255, 100, 255, 255));  // the pet's bottom edge
}

TEST_F(DebugOverlayTest, AZeroTargetDrawsNoMarker)
{
    const QImage image = painted(view_with_target(0, 400));

    // A marker at (0, 400) would colour its centre and the arms 14 pixels to the right and below,
    // so these three points would give it away.
    for (const QPoint spot : {QPoint(0, 400), QPoint(14, 400), QPoint(0, 414)})
        EXPECT_EQ(image.pixelColor(spot).alpha(), 0) << spot.x() << "," << spot.y();
}

TEST_F(DebugOverlayTest, OverlayFloatsOverThePrimaryScreenTakingNoInputNorFocus)
{
    fakes::FakeWindowSystem window_system;
    desktop.screens = {QRect(0, 0, 1280, 720), QRect(1280, 0, 800, 600)};
    PlacedPet pet;
    BehaviorManager engine(pet, world);
    DebugOverlay overlay(engine);

    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 1280, 720));
    EXPECT_TRUE(overlay.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(overlay.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_EQ(window_system.floating.size(), 1u);
    EXPECT_EQ(window_system.floating[0].first, &overlay);
    overlay.close();
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(DebugOverlayTest, WithoutACompositorOnlyWhatItDrawsShowsAndThatSolid)
{
    fakes::FakeWindowSystem window_system;
    // Set directly, without the signal, as there is no overlay yet to hear of a change. The later
    // switch goes through set_compositing(), which also emits compositing_changed, so that the
    // living overlay takes its new shape.
    window_system.composited = false;
    desktop.screens = {QRect(0, 0, 1280, 720)};
    PlacedPet pet;
    // This goes into world, which the engine sees. The fixture's own environment is handed to the
    // debug_view functions and would not reach this overlay.
    world.environment.surfaces = {surface("window_bottom", 800, 500, 300, QString("Editor"))};
    BehaviorManager engine(pet, world);
    DebugOverlay overlay(engine);

    const QRegion shape = overlay.mask();
    EXPECT_TRUE(shape.contains(QPoint(1000, 500))); // the window's bottom line
    EXPECT_TRUE(shape.contains(QPoint(409, 300)));  // the cross on the pet's corner
    EXPECT_FALSE(shape.intersects(QRect(500, 50, 200, 200)));
    const QImage shown = test_support::shown(overlay);
    EXPECT_EQ(shown.pixelColor(1000, 500), QColor(0, 255, 255, 255));
    // Every pixel the shape lets through is solid, and only those are drawn.
    int solid = 0, solid_inside = 0, translucent = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int alpha = qAlpha(shown.pixel(x, y));
            translucent += alpha != 0 && alpha != 255;
            if (alpha == 255) {
                ++solid;
                solid_inside += shape.contains(QPoint(x, y));
            }
        }
    int shape_area = 0;
    // The rectangles of a QRegion do not overlap, so their areas add up to its pixel count. With
    // the solid pixels all inside the shape and the two counts equal, the shape and the drawing
    // are the same set of pixels.
    for (const QRect &rectangle : shape)
        shape_area += rectangle.width() * rectangle.height();
    EXPECT_EQ(translucent, 0);
    EXPECT_EQ(solid_inside, solid);
    EXPECT_EQ(solid, shape_area);

    pet.geometry.moveTo(600, 100); // the next repaint follows the pet
    // refresh() has to renew the shape as well as the picture: the sampled point of the cross
    // moves from (409, 300) to (600 + 9, 100), and the old spot must drop out of the mask.
    overlay.refresh();
    EXPECT_TRUE(overlay.mask().contains(QPoint(609, 100)));
    EXPECT_FALSE(overlay.mask().contains(QPoint(409, 300)));

    window_system.set_compositing(true);
    // With a compositor the shape is the whole rectangle again, since translucent pixels can then
    // blend with the desktop.
    EXPECT_EQ(overlay.mask(), QRegion(overlay.rect()));
    QImage blended = canvas();
    overlay.render(&blended);
    const int blended_alpha = blended.pixelColor(1000, 500).alpha(); // translucent, smoothed over two rows
    EXPECT_GT(blended_alpha, 0);
    EXPECT_LT(blended_alpha, 255);
}

TEST_F(DebugOverlayTest, MarkersLandWhereThingsAreOnAPrimaryScreenAwayFromTheCorner)
{
    fakes::FakeWindowSystem window_system;
    // The first screen listed is the primary one. It starts at x 1280, so a pet at 1400 on the
    // desktop must be drawn at 120 in the overlay, and its cross is sampled 9 further, at 129.
    desktop.screens = {QRect(1280, 0, 1920, 1080), QRect(0, 0, 1280, 720)};
    PlacedPet pet;
    pet.geometry = QRect(1400, 300, 96, 96);
    BehaviorManager engine(pet, world);
    DebugOverlay overlay(engine);
    ASSERT_EQ(overlay.geometry(), QRect(1280, 0, 1920, 1080));

    QImage image(overlay.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    overlay.render(&image);
    EXPECT_EQ(image.pixelColor(1400 - 1280 + 9, 300), QColor(255, 0, 255, 255));
    // One fully white pixel in the top left 300 by 25 is enough, so the check does not depend on
    // the shapes of the font's letters.
    bool text_in_corner = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 300; ++x)
            text_in_corner |= image.pixelColor(x, y) == QColor(255, 255, 255, 255);
    EXPECT_TRUE(text_in_corner);
}

TEST_F(DebugOverlayTest, DrawsNothingWhileDebuggingIsOffAndFollowsAReplacedEngine)
{
    desktop.screens = {QRect(0, 0, 1280, 720)};
    PlacedPet pet;
    auto engine = std::make_unique<BehaviorManager>(pet, world);
    DebugOverlay overlay(*engine);
    const auto render = [&overlay] {
        QImage image = canvas();
        overlay.render(&image);
        return image;
    };

    config::DEBUG_MODE = false;
    EXPECT_EQ(render(), canvas());

    config::DEBUG_MODE = true;
    auto replacement = std::make_unique<BehaviorManager>(pet, world);
    // target_y is left alone, and the marker is then expected at the pet's top edge, y 300, the
    // row sampled below.
    replacement->target_x = 900;
    overlay.set_behavior_manager(*replacement);
    // The old engine is destroyed only after the overlay has been given the new one, so the
    // rendering that follows must draw from the replacement alone.
    engine.reset();
    EXPECT_EQ(render().pixelColor(900 + 14, 300), QColor(255, 0, 0, 255));
}

} // namespace
