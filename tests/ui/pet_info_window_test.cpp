/*
 * Checks the pet card at three levels: layout functions called with fixed numbers, cards rendered
 * to an image and read pixel by pixel, and cards sent mouse and key events. CardPet supplies the
 * type, place and stats, and a fake desktop supplies the screens and the pointer. The painted
 * atlas and sheets use flat colours, so a single pixel tells which layer was drawn there. Atlas
 * and picture folder are put in place before the card that draws from them is built, and stay in
 * place until it is gone.
 */
#include "ui/pet_info_window.h"

#include "behavior/pet_host.h"
#include "catalogue/cat_types.h"
#include "catalogue/config.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "support/data_folder.h"
#include "support/fakes.h"
#include "support/window_fakes.h"
#include "ui/atlas_renderers.h"
#include "ui/ui_elements.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The first five must equal what the card paints, to the exact value. The inks below them belong
// to the tests and must differ from these and from one another, or a pixel check could pass on the
// wrong layer.
const QColor HAPPY_UPPER(184, 230, 184);
const QColor HAPPY_LOWER(144, 216, 144);
const QColor HUNGER_UPPER(212, 165, 116);
const QColor HUNGER_LOWER(184, 134, 76);
const QColor GREY(80, 80, 80);
const QColor LETTER_INK(0, 160, 0);
const QColor BOX_INK(250, 230, 200);
const QColor PICTURE_INK(200, 0, 0);
const QColor OTHER_INK(0, 0, 200);

// The card reads only the type, the place and the stats of its pet.
class CardPet final : public PetHost {
public:
    const PetTypeEntry &pet_type() const override { return *type; }
    QRect pet_geometry() const override { return geometry; }
    void move_pet(int, int) override {}
    double velocity_y() const override { return 0; }
    void set_velocity_y(double) override {}
    // Throwing turns an unexpected call into a test failure, where a dummy object would hide it.
    SpriteManager &sprite_manager() override { throw std::logic_error("the card never animates"); }
    PetStats &stats() override { return pet_stats; }
    ProgressionSystem &progression() override { throw std::logic_error("the card never rewards"); }
    const std::vector<DesktopItem *> &items() const override { return no_items; }
    const std::vector<DesktopItem *> no_items;
    void show_notification(const QString &, const QString &) override {}

    // A plain pointer, so a test can point it at another catalogue entry, even while a card is
    // open. It must not be null when a card asks for the type, because pet_type() dereferences it.
    const PetTypeEntry *type = find_cat_type("mochi");
    QRect geometry{800, 934, 96, 96}; // standing on the ground of the primary screen
    PetStats pet_stats{"mochi"};
};

// Where a card opens above a pet standing at x = 800 on the primary screen.
constexpr QPoint ABOVE_THE_PET{694, 826};

// An atlas whose info box and letters are flat colours of their own.
QPixmap test_atlas()
{
    QImage image(220, 900, QImage::Format_ARGB32);
    // A QImage of a given size starts with undefined pixels. Clearing it makes everything outside
    // the box and the letters see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(info_card::BOX_IN_ATLAS, BOX_INK);
    for (const auto &[letter, rect] : ui_elements::FONT_LETTERS)
        painter.fillRect(rect.x, rect.y, rect.width, rect.height, LETTER_INK);
    return QPixmap::fromImage(image);
}

// A picture folder of the test's own, found through PIPPALOO_RESOURCES.
class PictureFolder {
public:
    // The folder member already exists when this body runs, although it is declared last. The
    // destructor body likewise unsets the variable before the member removes the folder, so the
    // variable does not outlive the path it names.
    PictureFolder() { qputenv("PIPPALOO_RESOURCES", folder.path().toUtf8()); }
    ~PictureFolder() { qunsetenv("PIPPALOO_RESOURCES"); }
    // A sheet painted OTHER_INK everywhere but PICTURE_INK in `picture`.
    void add_sheet(const QString &relative_path, QSize size, QRect picture)
    {
        const QString path = folder.filePath(relative_path);
        // QImage::save creates no directories, so the ones in the relative path are made first.
        QDir().mkpath(QFileInfo(path).path());
        QImage sheet(size, QImage::Format_ARGB32);
        sheet.fill(OTHER_INK);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the sheet is saved.
        QPainter(&sheet).fillRect(picture, PICTURE_INK);
        sheet.save(path);
    }

private:
    QTemporaryDir folder;
};

class PetInfoWindowTest : public testing::Test {
protected:
    void SetUp() override { test_support::reset_data_folder(); }

    static QImage render(PetInfoWindow &card) { return test_support::shown(card); }
    // Takes a global point and maps it through the widget's position at that moment, so a drag can
    // be written in screen coordinates although the card moves between events. `button` is the one
    // that changed, and is NoButton for a move. `held` is the set that is down after the event, so
    // a release leaves its own button out. sendEvent delivers at once, and the effect can be
    // checked on the next line.
    static void send_mouse(QWidget &widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
                           Qt::MouseButtons held)
    {
        QMouseEvent event(type, widget.mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    // Declared before the pet, so it is built first and destroyed last. Cards are locals of the
    // test bodies and live entirely within its lifetime.
    fakes::FakeDesktop desktop;
    CardPet pet;
};

struct BarCase {
    double value;
    int filled;
};

TEST_F(PetInfoWindowTest, BarFillsItsShareOfTheWidthTruncated)
{
    // The filled width is 192 * value / 100 with the fraction dropped: 99.9 gives 191.8 and so
    // 191, which leaves one grey pixel until the value is really full. Values outside 0 to 100
    // count as the nearer end, so 150 fills 192 and -20 fills nothing.
    for (const BarCase &row : {BarCase{50, 96}, BarCase{99.9, 191}, BarCase{100, 192}, BarCase{0, 0},
                               BarCase{150, 192}, BarCase{-20, 0}}) {
        SCOPED_TRACE(row.value);
        const info_card::StatBarBands bands = info_card::stat_bar_bands(108, 12, 192, 12, row.value);
        if (row.filled > 0) {
            // The 12 pixel height splits into an upper band of 4 and a lower band of 8. For a
            // value of 50 the grey rest starts at 108 + 96 = 204 and is 96 wide over the full
            // height.
            EXPECT_EQ(bands.upper, QRect(108, 12, row.filled, 4));
            EXPECT_EQ(bands.lower, QRect(108, 16, row.filled, 8));
        } else {
            // isNull() needs width and height both zero. A band 0 wide but still 4 high would
            // fail, so an absent band has to be a default QRect.
            EXPECT_TRUE(bands.upper.isNull());
            EXPECT_TRUE(bands.lower.isNull());
        }
        if (row.filled < 192) {
            EXPECT_EQ(bands.empty, QRect(108 + row.filled, 12, 192 - row.filled, 12));
        } else {
            EXPECT_TRUE(bands.empty.isNull());
        }
    }
}

TEST_F(PetInfoWindowTest, BarsShowThePetsHappinessAndHungerInTheirColours)
{
    ui_elements::ScopedUiAtlas no_atlas{QPixmap()};
    pet.pet_stats.happiness = 50;
    pet.pet_stats.hunger = 25;
    PetInfoWindow card(pet);
    const QImage face = render(card);

    // The bars are 140 pixels long from x = 160, after their labels.
    EXPECT_EQ(face.pixelColor(160 + 69, 12), HAPPY_UPPER);
    // Happiness 50 fills 70 of the 140 pixels, x 160 to 229. Rows 12 to 15 are the upper band and
    // 16 to 23 the lower one, so these checks sit on both sides of each edge.
    EXPECT_EQ(face.pixelColor(160 + 69, 15), HAPPY_UPPER);
    EXPECT_EQ(face.pixelColor(160 + 69, 16), HAPPY_LOWER);
    EXPECT_EQ(face.pixelColor(160 + 69, 23), HAPPY_LOWER);
    EXPECT_EQ(face.pixelColor(160 + 70, 12), GREY);
    EXPECT_EQ(face.pixelColor(299, 23), GREY);
    // Hunger 25 fills 35 pixels, x 160 to 194, in a bar that starts at row 36. The lower colour
    // therefore begins at row 40, and x = 195 is the first grey pixel.
    EXPECT_EQ(face.pixelColor(160, 36), HUNGER_UPPER);
    EXPECT_EQ(face.pixelColor(160 + 34, 40), HUNGER_LOWER);
    EXPECT_EQ(face.pixelColor(160 + 35, 40), GREY);
    EXPECT_EQ(face.pixelColor(159, 40).alpha(), 0);
    // Without an atlas there is no box: the rest of the card stays see-through.
    EXPECT_EQ(face.pixelColor(50, 50).alpha(), 0);
    EXPECT_FALSE(card.has_box());
}

struct NameCase {
    const char *name;
    QStringList lines;
    std::vector<QPoint> top_lefts;
};

TEST_F(PetInfoWindowTest, NameIsLaidOutAtOneSizeOnOneLineOrTwo)
{
    // The plate is 192 by 32 from (108, 60); letters are 14 pixels tall.
    for (const NameCase &row : {
             // Centred both ways: x = 108 + (192 - 62) / 2 = 173 and y = 60 + (32 - 14) / 2 = 69.
             // Two lines take 14 + 2 + 14 = 30 pixels, which leaves 1 above, so they start at 61
             // and 77. Each line is centred on its own width.
             NameCase{"Mochi", {"Mochi"}, {{173, 69}}}, // 62 pixels wide
             NameCase{"Classical Cat (Blue)", {"Classical Cat", "(Blue)"}, {{130, 61}, {182, 77}}},
             NameCase{"  Tiger   Cat ", {"Tiger Cat"}, {{155, 69}}},
             // A word longer than the plate breaks where the line ends, and
             // what does not fit on two lines is cut off.
             NameCase{"WWWWWWWWWWWWWWWWWWWWWWWW", {"WWWWWWWWW", "WWWWWWWWW"}, {{114, 61}, {114, 77}}},
             NameCase{"CLASSICAL CAT BLUE AND VERY LONG INDEED",
                      {"CLASSICAL CAT", "BLUE AND VERY"},
                      {{130, 61}, {129, 77}}},
         }) {
        SCOPED_TRACE(row.name);
        const info_card::NameLayout layout = info_card::layout_name(row.name, info_card::NAME_AREA);
        EXPECT_EQ(layout.lines, row.lines);
        EXPECT_EQ(layout.top_lefts, row.top_lefts);
    }
}

TEST_F(PetInfoWindowTest, EveryCatalogueNameFitsThePlateWhole)
{
    for (const PetTypeEntry &entry : CAT_TYPES) {
        SCOPED_TRACE(entry.key.toStdString());
        const info_card::NameLayout layout = info_card::layout_name(entry.name, info_card::NAME_AREA);
        // Joining with a space also catches a word broken in the middle: its two halves would come
        // back with a space that the catalogue name does not have. The width check below covers
        // the other way to fail, a line that is kept whole but runs past the plate.
        EXPECT_EQ(layout.lines.join(' '), entry.name.simplified()) << "nothing cut off";
        for (const QString &line : layout.lines)
            EXPECT_LE(BitmapFontRenderer::measure_text(line, info_card::TEXT_SCALE), info_card::NAME_AREA.width());
    }
}

TEST_F(PetInfoWindowTest, NameIsThePetsOwnElseTheCatalogues)
{
    const PetTypeEntry &mochi = *find_cat_type("mochi");
    EXPECT_EQ(info_card::pet_display_name("", mochi), "Mochi");
    EXPECT_EQ(info_card::pet_display_name("Biscuit", mochi), "Biscuit");
    EXPECT_EQ(info_card::pet_display_name("", *find_cat_type("cedar_waxwing")), "Cedar Waxwing");
    // An entry without a name of its own falls back to its key in capitals, so the card has some
    // text to show even here.
    PetTypeEntry unnamed;
    unnamed.key = "not_in_catalogue";
    EXPECT_EQ(info_card::pet_display_name("", unnamed), "NOT_IN_CATALOGUE");
}

TEST_F(PetInfoWindowTest, ANewNameShowsAtTheNextRepaintAndTheFileIsNotRead)
{
    ui_elements::ScopedUiAtlas atlas{test_atlas()};
    // An empty own name makes the card show the catalogue's, which gives the first render a known
    // text.
    pet.pet_stats.set_name("");
    PetInfoWindow card(pet);

    QImage face = render(card);
    EXPECT_EQ(face.pixelColor(173, 69), LETTER_INK); // M of MOCHI
    EXPECT_EQ(face.pixelColor(172, 69), BOX_INK);

    // Another program's old shared name on disk changes nothing on the card.
    JsonRecord record = preferences::load_preferences();
    record["pet_name"] = "Other";
    preferences::save_preferences(record);
    // Compares the whole image, so a change anywhere on the card would show, not just one in the
    // name plate.
    EXPECT_EQ(render(card), face);

    pet.pet_stats.set_name("I"); // 6 pixels wide, so it starts at 108 + (192 - 6) / 2
    face = render(card);
    EXPECT_EQ(face.pixelColor(173, 69), BOX_INK);
    // The ink covers x 201 to 204 and y 69 to 82. The measured width of 6 therefore includes blank
    // space after the letter, and that space counts when the name is centred.
    EXPECT_EQ(face.pixelColor(201, 69), LETTER_INK);
    EXPECT_EQ(face.pixelColor(204, 82), LETTER_INK);
    EXPECT_EQ(face.pixelColor(205, 69), BOX_INK);
}

TEST_F(PetInfoWindowTest, EachBarHasItsLabelBeforeIt)
{
    ui_elements::ScopedUiAtlas atlas{test_atlas()};
    PetInfoWindow card(pet);
    const QImage face = render(card);
    // "JOY" and "FOOD" start at x = 108, centred on their bars.
    EXPECT_EQ(face.pixelColor(108, 11), LETTER_INK);
    // Labels are 14 pixels tall and bars 12, so a centred label starts one pixel above its bar:
    // row 35 for the bar at 36, and row 11 for the one at 12.
    EXPECT_EQ(face.pixelColor(108, 35), LETTER_INK);
    EXPECT_EQ(face.pixelColor(107, 35), BOX_INK);
    EXPECT_EQ(face.pixelColor(108 + 47, 40), BOX_INK) << "FOOD ends before its bar's slot";
}

TEST_F(PetInfoWindowTest, BoxIsTheAtlasPieceEnlargedToTheWholeCard)
{
    ui_elements::ScopedUiAtlas atlas{test_atlas()};
    pet.pet_stats.happiness = 0;
    PetInfoWindow card(pet);
    const QImage face = render(card);

    EXPECT_TRUE(card.has_box());
    EXPECT_EQ(card.size(), QSize(308, 100));
    for (const QPoint corner : {QPoint(0, 0), QPoint(307, 0), QPoint(0, 99), QPoint(307, 99)})
        EXPECT_EQ(face.pixelColor(corner), BOX_INK) << corner.x() << "," << corner.y();
}

TEST_F(PetInfoWindowTest, CardIsShapedToItsBoxAndKeptOutOfTheTaskbar)
{
    fakes::FakeWindowSystem window_system;
    QImage rounded = test_atlas().toImage();
    rounded.setPixelColor(info_card::BOX_IN_ATLAS.topLeft(), Qt::transparent); // one rounded-off corner pixel
    ui_elements::ScopedUiAtlas atlas{QPixmap::fromImage(rounded)};
    PetInfoWindow card(pet);
    // One atlas pixel becomes a 4 by 4 square on the card, so a single transparent corner pixel
    // takes exactly that square out of the mask.
    EXPECT_EQ(card.mask(), QRegion(card.rect()) - QRegion(0, 0, 4, 4));
    // Checked before the second card exists, since the expected list holds this card alone.
    EXPECT_EQ(window_system.out_of_taskbar, std::vector<QWidget *>{&card});

    // Replaces the atlas above for the rest of the test. The two are undone in reverse order when
    // the scope ends.
    ui_elements::ScopedUiAtlas no_atlas{QPixmap()};
    PetInfoWindow bare(pet);
    EXPECT_EQ(bare.mask(), QRegion(info_card::HAPPINESS_BAR) + QRegion(info_card::HUNGER_BAR))
        << "without its box only the bars show";
}

struct PictureCase {
    const char *type;
    QString sheet;
    QRect picture_cell;
};

TEST_F(PetInfoWindowTest, PictureIsTheBirdsRowTwoCellOrTheTopLeftFrame)
{
    ui_elements::ScopedUiAtlas atlas{test_atlas()};
    for (const PictureCase &row :
         {PictureCase{"cedar_waxwing", "spritesheet_cedar waxwing.png", QRect(0, 32, 16, 16)},
          PictureCase{"brown_cow", "cows_spritesheet_brown.png", QRect(0, 0, 32, 32)}}) {
        SCOPED_TRACE(row.type);
        const PetTypeEntry *entry = find_cat_type(row.type);
        ASSERT_NE(entry, nullptr);
        pet.type = entry;
        PictureFolder pictures;
        // The file name comes from the row and not from the catalogue entry, so a changed sheet
        // name there leaves the card without a picture and fails the test.
        pictures.add_sheet(entry->base_path + "/" + row.sheet, QSize(128, 96), row.picture_cell);

        PetInfoWindow card(pet);
        const QImage face = render(card);

        ASSERT_TRUE(card.has_pet_icon());
        // Enlarged without smoothing to 76 x 76 at (12, 12): every pixel is the cell's colour.
        EXPECT_EQ(face.pixelColor(12, 12), PICTURE_INK);
        // The picture covers 12 to 87 in both directions. Pixel 87 is its last and 88 already
        // shows the box, which pins both its size and its place.
        EXPECT_EQ(face.pixelColor(87, 87), PICTURE_INK);
        EXPECT_EQ(face.pixelColor(88, 50), BOX_INK);
        EXPECT_EQ(face.pixelColor(50, 88), BOX_INK);
    }
}

TEST_F(PetInfoWindowTest, AnOpenCardFollowsItsPetThroughASwitch)
{
    ui_elements::ScopedUiAtlas atlas{test_atlas()};
    PictureFolder pictures;
    const PetTypeEntry &bird = *find_cat_type("cedar_waxwing");
    const PetTypeEntry &cow = *find_cat_type("brown_cow");
    pictures.add_sheet(bird.base_path + "/" + bird.sprite_sheet, QSize(128, 96), QRect(0, 32, 16, 16));
    // Just the left 8 of the frame's 32 columns carry the picture colour. Enlarged to 76 pixels
    // that is 19 columns, x 12 to 30, so x = 20 lies inside and x = 80 outside. The bird's cell
    // fills the whole picture, so x = 80 tells the two pets apart.
    pictures.add_sheet(cow.base_path + "/" + cow.sprite_sheet, QSize(128, 96), QRect(0, 0, 8, 32));
    pet.type = &bird;
    PetInfoWindow card(pet);
    EXPECT_EQ(render(card).pixelColor(80, 50), PICTURE_INK) << "the whole bird cell";

    pet.type = &cow; // the pet switches while its card is open
    const QImage face = render(card);
    EXPECT_EQ(face.pixelColor(20, 50), PICTURE_INK) << "the left quarter of the cow's frame";
    EXPECT_EQ(face.pixelColor(80, 50), OTHER_INK);
}

TEST_F(PetInfoWindowTest, MissingPictureLeavesTheCardWithoutOne)
{
    ui_elements::ScopedUiAtlas atlas{test_atlas()};
    PictureFolder empty_folder;
    PetInfoWindow card(pet);

    EXPECT_TRUE(card.has_box());
    EXPECT_FALSE(card.has_pet_icon());
    EXPECT_EQ(render(card).pixelColor(50, 50), BOX_INK);
}

TEST_F(PetInfoWindowTest, CardOpensAbovePetAsATopLevelToolWindowWhereverThePointerIs)
{
    // The pointer is far from the pet, so a card placed by the pointer would miss the expected
    // spot: x = 800 + 48 - 154 = 694, centred over the pet, and y = 934 - 100 - 8 = 826, eight
    // pixels above it.
    desktop.cursor = QPoint(0, 0); // a card opened from the keyboard
    PetInfoWindow card(pet);

    EXPECT_EQ(card.pos(), ABOVE_THE_PET);
    EXPECT_TRUE(card.isWindow());
    EXPECT_TRUE(card.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(card.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(card.testAttribute(Qt::WA_TranslucentBackground));
}

TEST_F(PetInfoWindowTest, CardsOfPetsSideBySideNeverCoverEachOtherOrAPet)
{
    CardPet neighbour;
    // Centred above this pet the card would start at x = 734, on top of the first card's 694 to
    // 1001. It has to choose another side.
    neighbour.geometry = pet.geometry.translated(40, 0);
    PetInfoWindow first(pet);
    first.show();
    PetInfoWindow second(neighbour);
    second.show();
    EXPECT_EQ(first.pos(), ABOVE_THE_PET);
    EXPECT_FALSE(second.geometry().intersects(first.geometry()));
    for (const QRect &card : {first.geometry(), second.geometry()}) {
        EXPECT_FALSE(card.intersects(pet.geometry));
        EXPECT_FALSE(card.intersects(neighbour.geometry));
    }

    first.close(); // a closed card leaves its place free
    PetInfoWindow third(pet);
    EXPECT_EQ(third.pos(), ABOVE_THE_PET);
}

TEST_F(PetInfoWindowTest, AfterAScreenIsUnpluggedTheCardComesBack)
{
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 1024)};
    pet.geometry = QRect(2500, 1000, 96, 96);
    PetInfoWindow card(pet);
    // On the second screen the usual rule applies: 2500 + 48 - 154 = 2394 and 1000 - 108 = 892.
    // Once that screen is gone, x is pulled back until the card's right edge meets the remaining
    // screen's, while y still fits and stays.
    ASSERT_EQ(card.pos(), QPoint(2394, 892));
    desktop.screens = {QRect(0, 0, 1920, 1080)};
    card.keep_on_screen();
    EXPECT_EQ(card.pos(), QPoint(1920 - 308, 892));
}

TEST(CardCornerTest, BesideThePetInsideItsScreenClearOfTheOtherCards)
{
    struct Case {
        const char *what;
        QRect pet;
        QRect screen;
        std::vector<QRect> others;
        QPoint corner;
    };
    const QRect primary(0, 0, 1920, 1080);
    const QRect pet(800, 934, 96, 96);
    const QRect above(ABOVE_THE_PET, info_card::CARD_SIZE);
    // Beside the pet the gap is again 8 pixels, and the card is centred on the pet's height: x =
    // 800 + 96 + 8 = 904 and y = 934 + 48 - 50 = 932. On the left, x = 800 - 8 - 308 = 484.
    const QRect right(904, 932, 308, 100);
    const QRect left(484, 932, 308, 100);
    // The order tried is above, right, left, then a row higher, 104 pixels up from the first: a
    // card's height and a gap of 4. A spot is also pulled inside the screen: at the right edge
    // 1718 becomes 1920 - 308 = 1612, and beside a pet at the top y = -2 becomes 0. An empty
    // screen rectangle means no limits.
    for (const Case &c : {
             Case{"room above", pet, primary, {}, ABOVE_THE_PET},
             Case{"at the right edge", QRect(1824, 934, 96, 96), primary, {}, {1612, 826}},
             Case{"at the top: to the right", QRect(800, 0, 96, 96), primary, {}, {904, 0}},
             Case{"above taken: to the right", pet, primary, {above}, right.topLeft()},
             Case{"above and right taken: to the left", pet, primary, {above, right}, left.topLeft()},
             Case{"every side taken: one row higher", pet, primary, {above, right, left}, {694, 722}},
             Case{"a screen left of the primary",
                  QRect(-100, 900, 96, 96),
                  QRect(-1280, 0, 1280, 1024),
                  {},
                  {-308, 792}},
             Case{"no screen known", pet, QRect(), {}, ABOVE_THE_PET},
         }) {
        EXPECT_EQ(info_card::card_corner(c.pet, c.screen, c.others), c.corner) << c.what;
    }
}

TEST_F(PetInfoWindowTest, TheLeftButtonAloneDragsTheCardAndAClickClosesIt)
{
    PetInfoWindow card(pet);
    card.show();
    const QPoint start = card.pos();
    const QPoint grip = start + QPoint(20, 30);

    send_mouse(card, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    send_mouse(card, QEvent::MouseMove, grip + QPoint(100, 50), Qt::NoButton, Qt::LeftButton);
    const QPoint dragged = card.pos();
    EXPECT_EQ(dragged, start + QPoint(100, 50));

    // A second held button suspends the drag: the card stays where it was and does not jump to the
    // pointer.
    send_mouse(card, QEvent::MouseMove, grip + QPoint(200, 200), Qt::NoButton, Qt::LeftButton | Qt::MiddleButton);
    EXPECT_EQ(card.pos(), dragged);

    send_mouse(card, QEvent::MouseButtonRelease, grip + QPoint(200, 200), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(card.isVisible()) << "the end of a drag is no click";
    // The move claims the left button is held, but no press came before it. Dragging must
    // therefore depend on a press the card has seen, and the release above must have ended it.
    send_mouse(card, QEvent::MouseMove, grip + QPoint(300, 300), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(card.pos(), dragged);

    // A click, even with the hand trembling a little, closes it.
    const QPoint on_card = card.pos() + QPoint(20, 30);
    send_mouse(card, QEvent::MouseButtonPress, on_card, Qt::LeftButton, Qt::LeftButton);
    // A move this small must neither shift the card nor turn the click into a drag, because a
    // drag's release leaves the card open.
    send_mouse(card, QEvent::MouseMove, on_card + QPoint(2, 1), Qt::NoButton, Qt::LeftButton);
    send_mouse(card, QEvent::MouseButtonRelease, on_card + QPoint(2, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(card.pos(), dragged);
    EXPECT_FALSE(card.isVisible());
}

TEST_F(PetInfoWindowTest, RightClickAndEscapeCloseTheCard)
{
    PetInfoWindow clicked(pet);
    clicked.show();
    send_mouse(clicked, QEvent::MouseButtonPress, clicked.mapToGlobal(QPoint(5, 5)), Qt::RightButton,
               Qt::RightButton);
    // The press alone closes it; no release is sent. Closing must hide the card and not delete it,
    // since it lives on the stack and is read afterwards.
    EXPECT_FALSE(clicked.isVisible());

    PetInfoWindow keyed(pet);
    keyed.show();
    // An ordinary key comes first and must change nothing, which shows that Escape itself closes
    // the card.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&keyed, &other);
    EXPECT_TRUE(keyed.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&keyed, &escape);
    EXPECT_FALSE(keyed.isVisible());
}

} // namespace
