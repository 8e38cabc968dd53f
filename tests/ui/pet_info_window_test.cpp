/*
 * Checks the pet's info card from its layout sums up to the finished window. The info_card
 * functions are called directly with numbers, while the card itself is built for a stub pet, drawn
 * into an image and judged by the colours of single pixels. What the card reads is set up around
 * it: an atlas of flat inks, a temporary picture folder, saved preferences and a fake desktop with
 * a pointer and screens. These have to be in place before the card is built, except where a test
 * changes one of them to see an open card follow.
 */
#include "ui/pet_info_window.h"

#include "behavior/pet_host.h"
#include "catalogue/config.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "support/data_folder.h"
#include "support/fakes.h"
#include "support/window_fakes.h"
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

const QColor HAPPY_UPPER(184, 230, 184);
const QColor HAPPY_LOWER(144, 216, 144);
const QColor HUNGER_UPPER(212, 165, 116);
const QColor HUNGER_LOWER(184, 134, 76);
const QColor GREY(80, 80, 80);
// Flat test inks, different from one another and from the bar colours, so that a single pixel
// tells which piece drew it.
const QColor LETTER_INK(0, 160, 0);
const QColor BOX_INK(250, 230, 200);
const QColor PICTURE_INK(200, 0, 0);
const QColor OTHER_INK(0, 0, 200);

// The card reads only the type and the stats of its pet.
class CardPet final : public PetHost {
public:
    const PetTypeEntry &pet_type() const override { return *type; }
    QRect pet_geometry() const override { return {0, 0, 96, 96}; }
    void move_pet(int, int) override {}
    double velocity_y() const override { return 0; }
    void set_velocity_y(double) override {}
    SpriteManager &sprite_manager() override { throw std::logic_error("the card never animates"); }
    PetStats &stats() override { return pet_stats; }
    ProgressionSystem &progression() override { throw std::logic_error("the card never rewards"); }
    const std::vector<DesktopItem *> &items() const override { return no_items; }
    const std::vector<DesktopItem *> no_items;
    void show_notification(const QString &, const QString &) override {}

    const PetTypeEntry *type = find_cat_type("mochi");
    PetStats pet_stats{"mochi"};
};

// An atlas whose info box and letters are flat colours of their own.
QPixmap test_atlas()
{
    QImage image(220, 900, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(info_card::BOX_IN_ATLAS, BOX_INK);
    // Each letter becomes a filled rectangle without holes, so a test can probe the very corner of
    // a letter and find ink there.
    for (const auto &[letter, rect] : ui_elements::FONT_LETTERS)
        painter.fillRect(rect.x, rect.y, rect.width, rect.height, LETTER_INK);
    return QPixmap::fromImage(image);
}

// A picture folder of the test's own, found through PIPPALOO_RESOURCES.
class PictureFolder {
public:
    // The variable belongs to the whole process and must be set before a card looks for its
    // picture, so a test makes its folder first. The destructor unsets it for the tests that
    // follow.
    PictureFolder() { qputenv("PIPPALOO_RESOURCES", folder.path().toUtf8()); }
    ~PictureFolder() { qunsetenv("PIPPALOO_RESOURCES"); }
    // A sheet painted OTHER_INK everywhere but PICTURE_INK in `picture`.
    void add_sheet(const QString &relative_path, QSize size, QRect picture)
    {
        const QString path = folder.filePath(relative_path);
        QDir().mkpath(QFileInfo(path).path());
        QImage sheet(size, QImage::Format_ARGB32);
        sheet.fill(OTHER_INK);
        // The painter is a temporary that ends with this statement, so the sheet is no longer
        // being painted on when it is saved.
        QPainter(&sheet).fillRect(picture, PICTURE_INK);
        sheet.save(path);
    }

private:
    QTemporaryDir folder;
};

class PetInfoWindowTest : public testing::Test {
protected:
    // Saved preferences outlive a test; without the reset, a pet_name stored by one could show up
    // in the next.
    void SetUp() override { test_support::reset_data_folder(); }

    static QImage render(PetInfoWindow &card) { return test_support::shown(card); }
    static void set_pet_name(const char *name)
    {
        JsonRecord record = preferences::load_preferences();
        record["pet_name"] = name;
        preferences::save_preferences(record);
    }
    // Takes the global position and works out the local one from where the widget is now, since a
    // drag moves the card between events. held is given separately because a move has no button of
    // its own.
    static void send_mouse(QWidget &widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
                           Qt::MouseButtons held)
    {
        QMouseEvent event(type, widget.mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    fakes::FakeDesktop desktop;
    CardPet pet;
};

struct BarCase {
    double value;
    int filled;
};

// 99.9 percent of 192 pixels is 191.8, cut to 191, so the bar looks full at 100 and not before.
// Values outside 0 to 100 are held to the ends: 150 fills 192 pixels, -20 none. A part without
// width is a null rectangle.
TEST_F(PetInfoWindowTest, BarFillsItsShareOfTheWidthTruncated)
{
    for (const BarCase &row : {BarCase{50, 96}, BarCase{99.9, 191}, BarCase{100, 192}, BarCase{0, 0},
                               BarCase{150, 192}, BarCase{-20, 0}}) {
        SCOPED_TRACE(row.value);
        const info_card::StatBarBands bands = info_card::stat_bar_bands(108, 12, 192, 12, row.value);
        if (row.filled > 0) {
            EXPECT_EQ(bands.upper, QRect(108, 12, row.filled, 4));
            EXPECT_EQ(bands.lower, QRect(108, 16, row.filled, 8));
        } else {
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

    // Half of 192 is 96, so the happiness colours end at column 108 + 95 and grey starts at the
    // next. Hunger at 25 fills 48 pixels of the second bar, whose top is row 36.
    EXPECT_EQ(face.pixelColor(108 + 95, 12), HAPPY_UPPER);
    EXPECT_EQ(face.pixelColor(108 + 95, 15), HAPPY_UPPER);
    EXPECT_EQ(face.pixelColor(108 + 95, 16), HAPPY_LOWER);
    EXPECT_EQ(face.pixelColor(108 + 95, 23), HAPPY_LOWER);
    EXPECT_EQ(face.pixelColor(108 + 96, 12), GREY);
    EXPECT_EQ(face.pixelColor(299, 23), GREY);
    EXPECT_EQ(face.pixelColor(108 + 47, 36), HUNGER_UPPER);
    EXPECT_EQ(face.pixelColor(108 + 47, 40), HUNGER_LOWER);
    EXPECT_EQ(face.pixelColor(108 + 48, 40), GREY);
    // Without an atlas there is no box: the rest of the card stays see-through.
    EXPECT_EQ(face.pixelColor(50, 50).alpha(), 0);
    EXPECT_FALSE(card.has_box());
}

struct NameCase {
    const char *name;
    int scale;
    QPoint top_left;
};

// The name area is 136 pixels wide from x 108. "Mochi" measures 124 at scale 4, so it fits and
// starts at 108 + (136 - 124) / 2 = 114. Longer names get a smaller scale, and being less tall
// they also start lower: row 71 at scale 2 instead of 64.
TEST_F(PetInfoWindowTest, NameTakesTheLargestScaleThatFitsAndIsCentred)
{
    for (const NameCase &row : {NameCase{"Mochi", 4, {114, 64}}, NameCase{"Cedar Waxwing", 2, {91, 71}},
                                NameCase{"Biscuit", 3, {123, 67}}}) {
        SCOPED_TRACE(row.name);
        const info_card::NamePlacement placement = info_card::place_name(row.name, info_card::NAME_AREA);
        EXPECT_EQ(placement.scale, row.scale);
        EXPECT_EQ(placement.top_left, row.top_left);
    }
}

// A missing, empty or non-text preference falls back to the catalogue's name, and a type that is
// not in the catalogue shows its key in upper case.
TEST_F(PetInfoWindowTest, NameComesFromThePreferenceElseTheCatalogue)
{
    const PetTypeEntry &mochi = *find_cat_type("mochi");
    EXPECT_EQ(info_card::pet_display_name(JsonRecord::object(), mochi), "Mochi");
    EXPECT_EQ(info_card::pet_display_name({{"pet_name", ""}}, mochi), "Mochi");
    EXPECT_EQ(info_card::pet_display_name({{"pet_name", 12}}, mochi), "Mochi");
    EXPECT_EQ(info_card::pet_display_name({{"pet_name", "Biscuit"}}, mochi), "Biscuit");
    EXPECT_EQ(info_card::pet_display_name(JsonRecord::object(), *find_cat_type("cedar_waxwing")), "Cedar Waxwing");
    PetTypeEntry unnamed;
    unnamed.key = "not_in_catalogue";
    EXPECT_EQ(info_card::pet_display_name(JsonRecord::object(), unnamed), "NOT_IN_CATALOGUE");
}

TEST_F(PetInfoWindowTest, ANewNameShowsAtTheNextRepaint)
{
    ui_elements::ScopedUiAtlas atlas{test_atlas()};
    PetInfoWindow card(pet);

    QImage face = render(card);
    EXPECT_EQ(face.pixelColor(114, 64), LETTER_INK);                // M of MOCHI
    // At scale 4 the measured 124 pixels end with a gap of 4, so the last ink column is 114 + 124
    // - 5 = 233. The letters are 28 rows high, from 64 to 91.
    EXPECT_EQ(face.pixelColor(114 + 124 - 5, 64 + 27), LETTER_INK); // end of the I
    EXPECT_EQ(face.pixelColor(113, 64), BOX_INK);

    set_pet_name("I"); // 12 pixels at scale 4, so it starts at 108 + (136 - 12) / 2
    // Nothing tells the card of the new name; it has to read the preferences again when it is
    // drawn.
    face = render(card);
    EXPECT_EQ(face.pixelColor(114, 64), BOX_INK);
    EXPECT_EQ(face.pixelColor(170, 64), LETTER_INK);
    EXPECT_EQ(face.pixelColor(177, 91), LETTER_INK);
    EXPECT_EQ(face.pixelColor(178, 64), BOX_INK);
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
    // The box is enlarged four times, so one transparent atlas pixel takes a 4 by 4 corner out of
    // the shape.
    EXPECT_EQ(card.mask(), QRegion(card.rect()) - QRegion(0, 0, 4, 4));
    EXPECT_EQ(window_system.out_of_taskbar, std::vector<QWidget *>{&card});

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

// The bird's cells are 16 by 16, so y 32 is row 2 counted from 0; the cow's frame is the 32 by 32
// one in the corner. Everything around the cell has the other ink, so a crop that is shifted or
// too large would show at the picture's corners.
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
        pictures.add_sheet(entry->base_path + "/" + row.sheet, QSize(128, 96), row.picture_cell);

        PetInfoWindow card(pet);
        const QImage face = render(card);

        ASSERT_TRUE(card.has_pet_icon());
        // Enlarged without smoothing to 76 x 76 at (12, 12): every pixel is the cell's colour.
        EXPECT_EQ(face.pixelColor(12, 12), PICTURE_INK);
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
    // Just the left 8 of the frame's 32 columns get the picture ink, so the cow can be told from
    // the bird: enlarged, they cover 76 / 4 = 19 columns, from 12 to 30, and the rest shows the
    // other ink.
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

TEST_F(PetInfoWindowTest, CardOpensBesideThePointerAsATopLevelToolWindow)
{
    desktop.cursor = QPoint(700, 300);
    PetInfoWindow card(pet);

    EXPECT_EQ(card.pos(), QPoint(710, 310));
    EXPECT_TRUE(card.isWindow());
    EXPECT_TRUE(card.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(card.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(card.testAttribute(Qt::WA_TranslucentBackground));
}

TEST_F(PetInfoWindowTest, AfterAScreenIsUnpluggedTheCardComesBack)
{
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 1024)};
    desktop.cursor = QPoint(2500, 600);
    PetInfoWindow card(pet);
    ASSERT_EQ(card.pos(), QPoint(2510, 610));
    desktop.screens = {QRect(0, 0, 1920, 1080)};
    // 2510 lies beyond the remaining screen, so x becomes 1920 - 308 = 1612; y stays 610, since
    // 610 + 100 still fits in 1080.
    card.keep_on_screen();
    EXPECT_EQ(card.pos(), QPoint(1920 - 308, 610));
}

// The corner is the pointer plus (10, 10), held back so that the 308 by 100 card fits: on the
// primary screen x is at most 1920 - 308 = 1612 and y at most 1080 - 100 = 980. The left screen
// ends at x 0, so there the limits are -308 and 1024 - 100 = 924.
TEST(CardCornerTest, StaysOnTheScreenUnderThePointer)
{
    struct Case {
        QPoint pointer;
        QRect screen;
        QPoint corner;
    };
    const QRect primary(0, 0, 1920, 1080);
    const QRect left_screen(-1280, 0, 1280, 1024);
    for (const Case &c : {
             Case{{490, 490}, primary, {500, 500}},       // room enough: pointer + (10, 10)
             Case{{1822, 982}, primary, {1612, 980}},     // a pet at the lower right
             Case{{1900, 1070}, primary, {1612, 980}},    // the very corner
             Case{{-20, 1000}, left_screen, {-308, 924}}, // a screen left of the primary
             Case{{100, 100}, QRect(), {110, 110}},       // no screen known: as asked
         }) {
        EXPECT_EQ(info_card::card_corner(c.pointer, c.screen), c.corner) << c.pointer.x() << "," << c.pointer.y();
    }
}

TEST_F(PetInfoWindowTest, OnlyTheLeftButtonAloneDragsTheCard)
{
    desktop.cursor = QPoint(490, 490);
    PetInfoWindow card(pet);
    ASSERT_EQ(card.pos(), QPoint(500, 500));

    // The press grips the card 20 pixels right of and 30 below its corner. The move to (620, 580)
    // keeps that grip, which puts the corner at (600, 550).
    send_mouse(card, QEvent::MouseButtonPress, {520, 530}, Qt::LeftButton, Qt::LeftButton);
    send_mouse(card, QEvent::MouseMove, {620, 580}, Qt::NoButton, Qt::LeftButton);
    const QPoint dragged = card.pos();
    EXPECT_EQ(dragged, QPoint(600, 550));

    send_mouse(card, QEvent::MouseMove, {700, 700}, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton);
    EXPECT_EQ(card.pos(), dragged);

    send_mouse(card, QEvent::MouseButtonRelease, {700, 700}, Qt::LeftButton, Qt::NoButton);
    // The event says that the left button is held, but the release has ended the drag, so the card
    // must wait for a new press.
    send_mouse(card, QEvent::MouseMove, {800, 800}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(card.pos(), dragged);
}

TEST_F(PetInfoWindowTest, RightClickAndEscapeCloseTheCard)
{
    PetInfoWindow clicked(pet);
    // isVisible() is false before show(), so without this the check below would pass even for a
    // card that ignores the click.
    clicked.show();
    send_mouse(clicked, QEvent::MouseButtonPress, clicked.mapToGlobal(QPoint(5, 5)), Qt::RightButton,
               Qt::RightButton);
    EXPECT_FALSE(clicked.isVisible());

    PetInfoWindow keyed(pet);
    keyed.show();
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&keyed, &other);
    EXPECT_TRUE(keyed.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&keyed, &escape);
    EXPECT_FALSE(keyed.isVisible());
}

} // namespace
