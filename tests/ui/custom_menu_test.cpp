// The themed menu and its rows: sizes, where icons, text and prices land, the
// pressed and highlighted looks, locked rows that cannot be bought, and
// choosing rows with the mouse and the keyboard.
#include "support/key_presses.h"
#include "ui/custom_menu.h"
#include "ui_fixture_atlas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using Runs = std::vector<std::pair<int, int>>;

namespace {

// Renders the widget alone at the given size, or at its minimum size, as
// its shape shows it. render draws a shaped widget from its shape's corner,
// and a hidden widget hears of its new size (and takes its shape) only when
// first rendered: the first rendering is a rehearsal.
QImage render(QWidget &widget, QSize size = {})
{
    widget.resize(size.isValid() ? size : widget.minimumSize());
    QImage image = ui_fixture::blank(widget.width(), widget.height());
    // DrawChildren without DrawWindowBackground keeps Qt from filling in the window background, so
    // a pixel the widget does not paint stays as blank() made it. The tests that compare a whole
    // rendering with a blank image rest on this.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image = ui_fixture::blank(widget.width(), widget.height());
    // A widget without a shape has an empty mask, whose bounding rectangle starts at (0, 0), so
    // the offset changes nothing for it. With a shape that starts at (2, 2), as the framed menu
    // has, the picture is moved by those two pixels, and coordinates in the image match those in
    // the widget.
    widget.render(&image, widget.mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Sends one mouse event straight to the widget, at its centre, without moving the real pointer. A
// press followed by a release makes a click; a press alone leaves the widget held down, and some
// tests look at it in that state.
void send_mouse(QWidget &widget, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint centre = widget.rect().center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, centre, widget.mapToGlobal(centre), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void send_plain(QWidget &widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(&widget, &event);
}

// qGray weighs red, green and blue into one number from 0 to 255 and ignores alpha, so the tests
// can ask for lighter or darker without fixing a colour. The point must lie inside the image.
int brightness(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// The atlas is a fixture member, so it is in place before the test body builds a widget and
// outlasts the widgets local to that body.
class WithFixtureAtlas : public testing::Test {
protected:
    ui_elements::ScopedUiAtlas atlas{ui_fixture::atlas()};
};

class WithoutAtlas : public testing::Test {
protected:
    ui_elements::ScopedUiAtlas atlas{QPixmap()};
};

struct RowSizeCase {
    const char *text;
    QString icon_name;
    int with_atlas;
    int without_atlas; // 10 pixels per code point of the whole label
};

// A plain TEST, because each label is measured twice, under an atlas set for that block alone.
// With the atlas the letters of the Pet Info row take 84 pixels, and 20 + 20 for the icon + 84 +
// 30 gives 154. Without it the 10 code points, picture character included, take 100 and the row
// 170.
TEST(MenuItemSize, WidthCountsIconAndDrawableLettersHeightIsFixed)
{
    const RowSizeCase cases[] = {
        {"📊 Pet Info", "home", 154, 20 + 20 + 100 + 30},
        {"➕ Spawn Another Pet", "plus", 280, 20 + 20 + 190 + 30},
        {"❌ Close This Pet", "x", 226, 20 + 22 + 160 + 30},
        {"Switch Pet", "", 170, 20 + 100 + 30},
        {"Mochi ✓", "", 112, 20 + 70 + 30},
        {"Switch Pet", "sparkles", 170, 20 + 100 + 30}, // not an icon: no indent
    };
    for (const RowSizeCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        {
            ui_elements::ScopedUiAtlas atlas(ui_fixture::atlas());
            CustomMenuItemWidget row(text, c.icon_name);
            EXPECT_EQ(row.minimumSize(), QSize(c.with_atlas, 32)) << c.text << " with atlas";
            EXPECT_EQ(row.maximumHeight(), 32) << c.text;
        }
        {
            ui_elements::ScopedUiAtlas no_atlas{QPixmap()};
            CustomMenuItemWidget row(text, c.icon_name);
            EXPECT_EQ(row.minimumSize(), QSize(c.without_atlas, 32)) << c.text << " without atlas";
        }
    }
}

// runs gives the stretches of a colour along one pixel row as start and end, the end excluded:
// {10, 24} is 14 pixels, twice the icon's 7. Twice its height of 8 is 16, and (32 - 16) / 2 puts
// the icon on rows 8 to 23, so rows 7 and 24 must hold none of it.
TEST_F(WithFixtureAtlas, RowDrawsIconThenTextAndUnknownIconsLeaveNoIndent)
{
    CustomMenuItemWidget with_icon(QString::fromUtf8("📊 Pet Info"), "home");
    const QImage image = render(with_icon);
    // home is 7 x 8: twice as large, centred in the 32-pixel row.
    EXPECT_EQ(ui_fixture::runs(image, 8, ui_fixture::ICON), (Runs{{10, 24}}));
    EXPECT_EQ(ui_fixture::runs(image, 23, ui_fixture::ICON), (Runs{{10, 24}}));
    EXPECT_TRUE(ui_fixture::runs(image, 7, ui_fixture::ICON).empty());
    EXPECT_TRUE(ui_fixture::runs(image, 24, ui_fixture::ICON).empty());
    const Runs text = ui_fixture::runs(image, 10, ui_fixture::LETTER);
    ASSERT_FALSE(text.empty());
    // The text starts at 10 + 14 + 6 = 30: the left margin, the icon and a gap. The label measures
    // 84, but its last 2 pixels carry no letter colour, so the last run ends at 112.
    EXPECT_EQ(text.front().first, 30);
    EXPECT_EQ(text.back().second, 30 + 84 - 2);
    EXPECT_TRUE(ui_fixture::runs(image, 9, ui_fixture::LETTER).empty()) << "text top is 10 in a 32-pixel row";
    EXPECT_FALSE(ui_fixture::runs(image, 23, ui_fixture::LETTER).empty());

    CustomMenuItemWidget unknown_icon("Switch Pet", "sparkles");
    const QImage plain = render(unknown_icon);
    EXPECT_TRUE(ui_fixture::runs(plain, 16, ui_fixture::ICON).empty());
    EXPECT_EQ(ui_fixture::runs(plain, 10, ui_fixture::LETTER).front().first, 10);
}

TEST_F(WithFixtureAtlas, RowLooksPressedOnlyWhileTheLeftButtonIsHeldOnIt)
{
    CustomMenuItemWidget row("Feed Pet");
    // Pixel (5, 5) lies above and to the left of the text, which starts at x 10 and row 10, so a
    // change there comes from the button and not from a letter.
    const int resting = brightness(render(row), 5, 5);

    send_mouse(row, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_FALSE(row.is_pressed());

    send_mouse(row, QEvent::MouseButtonPress);
    EXPECT_TRUE(row.is_pressed());
    EXPECT_LT(brightness(render(row), 5, 5), resting) << "the pressed button is drawn";
    send_mouse(row, QEvent::MouseButtonRelease);
    EXPECT_FALSE(row.is_pressed());
    EXPECT_EQ(brightness(render(row), 5, 5), resting);

    // Leaving the row with the button still held gives back the resting look.
    send_mouse(row, QEvent::MouseButtonPress);
    send_plain(row, QEvent::Leave);
    EXPECT_FALSE(row.is_pressed());
    EXPECT_EQ(brightness(render(row), 5, 5), resting);
}

TEST_F(WithoutAtlas, RowsAreFlatBarsAndHeaderAndLockedRowsAreBlankButSized)
{
    CustomMenuItemWidget row(QString::fromUtf8("📊 Pet Info"), "home");
    const QImage resting = render(row);
    // Two opposite corners and a point where the label would lie must share one colour. Pressing
    // takes 20 off each channel, which gives (160, 140, 150).
    EXPECT_EQ(resting.pixelColor(0, 0), QColor(180, 160, 170));
    EXPECT_EQ(resting.pixelColor(row.width() - 1, 31), QColor(180, 160, 170));
    EXPECT_EQ(resting.pixelColor(40, 16), QColor(180, 160, 170)) << "no text without the atlas";
    send_mouse(row, QEvent::MouseButtonPress);
    EXPECT_EQ(render(row).pixelColor(40, 16), QColor(160, 140, 150));

    ProgressionHeaderWidget header(3, 30, 100, 120);
    EXPECT_EQ(header.minimumWidth(), 280);
    EXPECT_EQ(header.height(), 45);
    EXPECT_EQ(render(header), ui_fixture::blank(280, 45));

    LockedPetWidget locked("Tiger Cat", 5, 200, true);
    EXPECT_EQ(locked.minimumSize(), QSize(280, 32));
    EXPECT_EQ(render(locked), ui_fixture::blank(280, 32));
}

struct LockedNameCase {
    const char *name;
    const char *shown;
};

// Each part's place follows from the one before it: the lock covers 12 to 22, the name starts at
// 26 and measures 98, and 26 + 98 + 5 puts the level's L at 129. Digits are 6 wide and 8 apart.
TEST_F(WithFixtureAtlas, LockedRowLaysOutLockNameLevelCoinAndPrice)
{
    LockedPetWidget row("Tiger Cat", 5, 200, true);
    EXPECT_EQ(row.minimumSize(), QSize(280, 32));
    EXPECT_EQ(row.maximumHeight(), 32);
    const QImage image = render(row);
    const int y = 16; // crosses every glyph and icon of the row

    EXPECT_EQ(ui_fixture::runs(image, y, ui_fixture::LOCK), (Runs{{12, 22}}));
    const Runs letters = ui_fixture::runs(image, y, ui_fixture::LETTER);
    ASSERT_GE(letters.size(), 2u);
    EXPECT_EQ(letters.front().first, 26) << "the name follows the lock";
    // The last letter run is the L of the level, so the one before it is the end of the name. The
    // size check above keeps this index within the list.
    EXPECT_EQ(letters[letters.size() - 2].second, 26 + 98 - 2) << "'TIGER CAT' ends here";
    EXPECT_EQ(letters.back(), std::make_pair(129, 137)) << "the L of the level";
    EXPECT_EQ(ui_fixture::runs(image, y, ui_fixture::COIN), (Runs{{154, 162}}));
    EXPECT_EQ(ui_fixture::runs(image, y, ui_fixture::DIGIT),
              (Runs{{140, 146}, {164, 170}, {172, 178}, {180, 186}}));

    // Tops: lock and coin at 14, letters at 12, digits at 15.
    EXPECT_NE(image.pixelColor(12, 13), ui_fixture::LOCK);
    EXPECT_EQ(image.pixelColor(12, 14), ui_fixture::LOCK);
    EXPECT_EQ(image.pixelColor(154, 14), ui_fixture::COIN);
    EXPECT_NE(image.pixelColor(129, 11), ui_fixture::LETTER);
    EXPECT_EQ(image.pixelColor(129, 12), ui_fixture::LETTER);
    EXPECT_NE(image.pixelColor(140, 14), ui_fixture::DIGIT);
    EXPECT_EQ(image.pixelColor(140, 15), ui_fixture::DIGIT);
}

// The cut is read from where the level's L begins, since the L stands 5 pixels after the measured
// end of the name. The first nine characters of "Stellers Jay" are eight letters and a space; if
// that space were kept, the L would land further right than the expected text allows.
TEST_F(WithFixtureAtlas, LongLockedNamesAreCutToNineCharacters)
{
    const LockedNameCase cases[] = {
        {"Three Color Cat", "THREE COL"},
        {"Stellers Jay", "STELLERS"}, // the cut leaves a trailing space, which is trimmed
        {"Crow", "CROW"},
    };
    for (const LockedNameCase &c : cases) {
        LockedItemWidget row(c.name, 3, 50, true);
        const Runs letters = ui_fixture::runs(render(row), 16, ui_fixture::LETTER);
        ASSERT_FALSE(letters.empty()) << c.name;
        EXPECT_EQ(letters.back().first, 26 + BitmapFontRenderer::measure_text(c.shown, 2) + 5) << c.name;
    }
}

// Being unaffordable has to hold at two levels: the action and its row are disabled, and the row
// widget also refuses the pressed look by itself.
TEST_F(WithFixtureAtlas, UnaffordableLockedRowIsDisabledDarkerAndNeverPressed)
{
    LockedPetAction affordable("Blue Jay", 2, 100, true);
    LockedPetAction unaffordable("Blue Jay", 2, 100, false);
    EXPECT_TRUE(affordable.isEnabled());
    EXPECT_FALSE(unaffordable.isEnabled());
    EXPECT_EQ(affordable.pet_name(), "Blue Jay");

    auto *open_row = qobject_cast<LockedPetWidget *>(affordable.defaultWidget());
    auto *closed_row = qobject_cast<LockedPetWidget *>(unaffordable.defaultWidget());
    ASSERT_TRUE(open_row && closed_row);
    EXPECT_FALSE(closed_row->isEnabled());
    // Row 5 is above the letters, which start at row 12, so only the button backgrounds are
    // compared.
    EXPECT_LT(brightness(render(*closed_row), 100, 5), brightness(render(*open_row), 100, 5));

    // Even a widget that somehow stays enabled shows no pressed look when unaffordable.
    LockedItemWidget loose_row("Pink Ball", 2, 100, false);
    send_mouse(loose_row, QEvent::MouseButtonPress);
    EXPECT_FALSE(loose_row.is_pressed());
    send_mouse(*open_row, QEvent::MouseButtonPress);
    EXPECT_TRUE(open_row->is_pressed());
}

TEST_F(WithFixtureAtlas, HeaderShowsLevelCoinsAndXpBar)
{
    ProgressionHeaderWidget header(3, 30, 100, 120);
    const QImage image = render(header);
    const QColor highlight(168, 200, 232), fill(112, 152, 200), empty(80, 80, 80);

    // 30 of 100 fills 69 of the 230 pixels from x 45.
    EXPECT_EQ(ui_fixture::runs(image, 25, highlight), (Runs{{45, 114}}));
    EXPECT_EQ(ui_fixture::runs(image, 28, fill), (Runs{{45, 114}}));
    EXPECT_EQ(ui_fixture::runs(image, 33, fill), (Runs{{45, 114}}));
    EXPECT_EQ(ui_fixture::runs(image, 25, empty), (Runs{{114, 275}}));
    EXPECT_EQ(image.pixelColor(45, 34), QColor(Qt::transparent));

    EXPECT_EQ(ui_fixture::runs(image, 5, ui_fixture::LETTER).front().first, 10) << "LVL";
    EXPECT_EQ(ui_fixture::runs(image, 23, ui_fixture::LETTER).front().first, 10) << "XP";
    // Level digit at 47; the coin count ends 3 pixels short of 250, its icon 3 pixels before it.
    EXPECT_EQ(ui_fixture::runs(image, 6, ui_fixture::DIGIT), (Runs{{47, 56}, {214, 223}, {226, 235}, {238, 247}}));
    // The right side is laid out backwards from 250: the last digit ends at 247, the digits are 9
    // wide and 12 apart, so the first starts at 214, and 214 - 3 = 211 ends the 12-pixel coin. Row
    // 7 is the first with any coin colour.
    EXPECT_EQ(ui_fixture::runs(image, 7, ui_fixture::COIN), (Runs{{199, 211}}));
    EXPECT_TRUE(ui_fixture::runs(image, 6, ui_fixture::COIN).empty());
}

// The fill is held between nothing and the full 230 pixels. A target of 0 cannot be divided by and
// counts as full; 250 of 100 would come to 575 pixels and is cut to 230; -20 gives no fill at all.
// The rendering is 300 wide, so a bar running past 275 would have room to show.
TEST_F(WithFixtureAtlas, XpBarIsFullWithoutTargetEmptyAtZeroAndNeverOverruns)
{
    const QColor highlight(168, 200, 232), empty(80, 80, 80);
    struct BarCase {
        const char *name;
        double xp, xp_max;
        Runs highlighted, grey;
    };
    const BarCase cases[] = {
        {"no target: full", 500, 0, {{45, 275}}, {}},
        {"nothing earned: grey only", 0, 100, {}, {{45, 275}}},
        {"more than the target: full, not beyond", 250, 100, {{45, 275}}, {}},
        {"below zero: grey only", -20, 100, {}, {{45, 275}}},
    };
    for (const BarCase &c : cases) {
        ProgressionHeaderWidget header(12, c.xp, c.xp_max, 0);
        const QImage image = render(header, QSize(300, 45));
        EXPECT_EQ(ui_fixture::runs(image, 25, highlight), c.highlighted) << c.name;
        EXPECT_EQ(ui_fixture::runs(image, 25, empty), c.grey) << c.name;
    }
}

TEST_F(WithFixtureAtlas, HeaderShowsCoinCountsBeyondTheIntRangeAndMakesRoomForLongOnes)
{
    // Builds the expected digit runs: the level at 47, then count digits from x, each 9 wide and
    // 12 apart. Ten digits from 130 have their last at 130 + 108 = 238, ending at 247, the same
    // right edge as a short count.
    const auto digits_from = [](int x, int count) {
        Runs runs{{47, 56}}; // the level, 3
        for (int i = 0; i < count; ++i)
            runs.emplace_back(x + 12 * i, x + 12 * i + 9);
        return runs;
    };
    const struct {
        const char *name;
        long long coins;
        int width;
        Runs digits;
        int coin_icon_x;
    } cases[] = {
        // Ten digits end where the spend of three coins would: no minus sign.
        {"three thousand million", 3'000'000'000LL, 280, digits_from(130, 10), 115},
        // The largest count the stores keep: the header widens rather than
        // draw the count over the level.
        {"a thousand million million", 1'000'000'000'000'000LL, 308, digits_from(86, 16), 71},
    };
    for (const auto &c : cases) {
        ProgressionHeaderWidget header(3, 30, 100, c.coins);
        // For the 16-digit count the right side moves by 308 - 280 = 28 pixels, so the last digit
        // ends at 275 and the coin starts at 71. At 280 wide the coin would start at 43 and cover
        // the level's digit at 47 to 56.
        EXPECT_EQ(header.minimumWidth(), c.width) << c.name;
        const QImage image = render(header);
        EXPECT_EQ(ui_fixture::runs(image, 6, ui_fixture::DIGIT), c.digits) << c.name;
        EXPECT_EQ(ui_fixture::runs(image, 7, ui_fixture::COIN), (Runs{{c.coin_icon_x, c.coin_icon_x + 12}}))
            << c.name;
    }
}

TEST_F(WithFixtureAtlas, MenuWithHeaderStretchesEveryRowToTheHeaderWidth)
{
    CustomMenu menu;
    menu.addProgressionHeader(1, 0, 100, 50);
    menu.addCustomSeparator();
    auto *row = menu.addCustomAction("Switch Pet");
    auto *header_row = qobject_cast<QWidgetAction *>(menu.actions().front());
    ASSERT_TRUE(header_row);

    EXPECT_GE(menu.sizeHint().width(), 280 + 2 * 12);
    menu.resize(menu.sizeHint());
    // The rows get their places when the menu is laid out for showing, so their geometry is read
    // only after popup.
    menu.popup(QPoint(100, 100));
    QWidget *header = header_row->defaultWidget();
    QWidget *row_widget = row->defaultWidget();
    EXPECT_EQ(header->geometry().height(), 45);
    EXPECT_EQ(row_widget->geometry().height(), 32);
    EXPECT_GE(header->width(), 280);
    EXPECT_EQ(row_widget->width(), header->width());
    EXPECT_EQ(row_widget->x(), header->x());
    EXPECT_EQ(header->x(), 12) << "content starts 12 pixels in";
    EXPECT_EQ(header->y(), 18) << "content starts 18 pixels down";
    menu.hide();
}

TEST_F(WithFixtureAtlas, MenuFrameLeavesATransparentRing)
{
    CustomMenu menu;
    menu.addCustomAction("Feed Pet");
    const QImage image = render(menu, menu.sizeHint());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    const QColor corner = image.pixelColor(2, 2);
    const QColor frame = ui_fixture::region_colour(0, 0);
    EXPECT_EQ(corner.alpha(), 255);
    EXPECT_LT(corner.red(), frame.red()) << "the frame is darkened";
}

TEST_F(WithFixtureAtlas, MenuIsShapedToItsFrameSoTheRingShowsTheDesktop)
{
    CustomMenu menu;
    menu.addCustomAction("Feed Pet");
    menu.popup(QPoint(100, 100));
    EXPECT_EQ(menu.mask(), QRegion(menu.rect().adjusted(2, 2, -2, -2))) << "the fixture's frame is square";
    menu.hide();

    // This second atlas scope takes over inside the test body, so the next menu is built without
    // an atlas although the fixture set one. The first menu is already hidden by then.
    ui_elements::ScopedUiAtlas no_atlas{QPixmap()};
    CustomMenu plain;
    plain.addCustomAction("Feed Pet");
    plain.popup(QPoint(100, 100));
    // A widget that was given no shape reports an empty mask, so this also shows that the menu
    // sets its shape to the full rectangle.
    EXPECT_EQ(plain.mask(), QRegion(plain.rect())) << "the plain background fills it all";
    plain.hide();
}

TEST_F(WithoutAtlas, MenuFallsBackToAPlainPinkBackground)
{
    CustomMenu menu;
    menu.addCustomAction("Feed Pet");
    const QImage image = render(menu, menu.sizeHint());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 240, 245));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(255, 240, 245));
}

TEST_F(WithFixtureAtlas, ChoosingARowRunsItsCallbackByTheMenusRules)
{
    std::unique_ptr<CustomMenu> menu(create_themed_menu(nullptr, "pink_soft"));
    int fed = 0, bought = 0, refused = 0;
    menu->addCustomAction(QString::fromUtf8("🍖 Feed Pet"), [&] { ++fed; });
    menu->addCustomAction("Switch Pet"); // no callback: choosing it is harmless
    // The menu is the parent of both actions and deletes them, so they are plain pointers here and
    // must not be used once the menu is gone.
    auto *affordable = new LockedPetAction("Blue Jay", 2, 100, true, menu.get());
    auto *unaffordable = new LockedPetAction("Crow", 9, 900, false, menu.get());
    menu->addAction(affordable);
    menu->addAction(unaffordable);
    QObject::connect(affordable, &QAction::triggered, [&] { ++bought; });
    QObject::connect(unaffordable, &QAction::triggered, [&] { ++refused; });

    // Choosing a row closes the menu, so each click opens it again first. Whether it closed by
    // itself has to be read before hide(), which would otherwise make the answer true for each
    // row.
    const auto click = [&](QAction *action) {
        menu->popup(QPoint(50, 50));
        QWidget *row = static_cast<QWidgetAction *>(action)->defaultWidget();
        send_mouse(*row, QEvent::MouseButtonPress);
        send_mouse(*row, QEvent::MouseButtonRelease);
        const bool closed = !menu->isVisible();
        menu->hide();
        return closed;
    };
    const QList<QAction *> rows = menu->actions();
    EXPECT_TRUE(click(rows[0]));
    EXPECT_EQ(fed, 1);
    EXPECT_TRUE(click(rows[1]));
    EXPECT_TRUE(click(affordable));
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(click(unaffordable)) << "a disabled row keeps the menu open";
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(fed, 1);
}

// A menu as the pet shows it: a header, ordinary rows, a row that opens a
// submenu, and locked rows that can and cannot be bought.
class KeyboardMenu : public WithFixtureAtlas {
protected:
    // The order of adding is the order in which the keys walk the rows. The connected rows write
    // their name into chosen when they run, so a test can see which ran, in what order and how
    // often. The menu is already open, with nothing highlighted, when a test body starts.
    KeyboardMenu()
    {
        menu.addProgressionHeader(3, 30, 100, 120);
        menu.addCustomSeparator();
        feed = menu.addCustomAction("Feed Pet", [this] { chosen << "Feed Pet"; });
        menu.addCustomSeparator();
        switch_pet = menu.addSubmenuAction("Switch Pet", [this] { chosen << "Switch Pet"; });
        blue_jay = new LockedPetAction("Blue Jay", 2, 100, true, &menu);
        crow = new LockedPetAction("Crow", 9, 900, false, &menu);
        menu.addAction(blue_jay);
        menu.addAction(crow);
        QObject::connect(blue_jay, &QAction::triggered, [this] { chosen << "Blue Jay"; });
        close_pet = menu.addCustomAction("Close This Pet", [this] { chosen << "Close This Pet"; });
        menu.popup(QPoint(50, 50));
    }
    // Hidden here, while the members are still alive: chosen is declared after menu and so is
    // destroyed before it.
    ~KeyboardMenu() override { menu.hide(); }

    void press(Qt::Key key) { QTest::keyClick(&menu, key); }

    // The row's grey level inside its button, as the menu shows it now.
    static int look(QAction *row)
    {
        QWidget *widget = static_cast<QWidgetAction *>(row)->defaultWidget();
        return brightness(render(*widget, widget->size()), 5, 5);
    }

    // The pointer moves onto the row with no button held: the row is what it
    // reaches first, as on screen.
    void hover(QAction *row)
    {
        QWidget *widget = static_cast<QWidgetAction *>(row)->defaultWidget();
        const QPoint inside = widget->rect().center();
        QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    CustomMenu menu;
    QStringList chosen;
    QAction *feed, *switch_pet, *blue_jay, *crow, *close_pet;
};

TEST_F(KeyboardMenu, UpAndDownWalkTheChoosableRowsAndWrapAround)
{
    // Each step below goes on from the highlight the step before it left, so the order of the
    // table matters.
    EXPECT_EQ(menu.activeAction(), nullptr);
    const struct {
        Qt::Key key;
        QAction *highlighted;
    } steps[] = {
        {Qt::Key_Down, feed},                                 // the header and separators are passed over
        {Qt::Key_Down, switch_pet}, {Qt::Key_Down, blue_jay}, // locked, but it can be bought
        {Qt::Key_Down, close_pet},                            // the crow cannot be bought yet
        {Qt::Key_Down, feed},                                 // round to the top
        {Qt::Key_Up, close_pet},                              // and back round to the bottom
        {Qt::Key_Up, blue_jay},     {Qt::Key_Tab, close_pet}, {Qt::Key_Backtab, blue_jay},
    };
    for (const auto &step : steps) {
        press(step.key);
        EXPECT_EQ(menu.activeAction(), step.highlighted) << QKeySequence(step.key).toString().toStdString();
    }
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(KeyboardMenu, UpFromNothingHighlightedStartsAtTheBottom)
{
    press(Qt::Key_Up);
    EXPECT_EQ(menu.activeAction(), close_pet);
}

TEST_F(KeyboardMenu, TheHighlightedRowIsLighterAndThePointerAndKeysShareIt)
{
    const int resting = look(feed);
    press(Qt::Key_Down);
    EXPECT_GT(look(feed), resting) << "the highlighted row lights up";
    EXPECT_EQ(look(switch_pet), resting);

    hover(blue_jay);
    EXPECT_EQ(menu.activeAction(), blue_jay);
    EXPECT_EQ(look(feed), resting) << "one highlight only";
    const int locked_resting = look(crow);
    EXPECT_GT(look(blue_jay), locked_resting);

    press(Qt::Key_Down); // goes on from the row under the pointer
    EXPECT_EQ(menu.activeAction(), close_pet);
    EXPECT_GT(look(close_pet), resting);

    // Held down, the highlighted row shows the pressed button, darker than at rest.
    QWidget *row = static_cast<QWidgetAction *>(close_pet)->defaultWidget();
    // Only the press is sent. A release would finish the click, choose the row and close the menu
    // before its look could be taken.
    send_mouse(*row, QEvent::MouseButtonPress);
    EXPECT_LT(look(close_pet), resting);
}

TEST_F(KeyboardMenu, EnterReturnAndSpaceChooseTheHighlightedRowAndCloseTheMenu)
{
    // Each round starts from a cleared list, and from the second round on the menu has to be shown
    // again, because the choice before closed it. Three Downs pass feed and switch_pet and stop at
    // blue_jay. Without the clear, the second round would find Blue Jay listed twice.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        chosen.clear();
        menu.popup(QPoint(50, 50));
        press(key);
        EXPECT_TRUE(menu.isVisible()) << "nothing highlighted: nothing chosen";
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(key);
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(chosen, QStringList{"Blue Jay"});
    }
}

TEST_F(KeyboardMenu, RightOpensOnlyASubmenuRow)
{
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_TRUE(menu.isVisible()) << "Feed Pet opens no submenu";
    EXPECT_TRUE(chosen.isEmpty());

    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(chosen, QStringList{"Switch Pet"});
    EXPECT_FALSE(menu.went_back());
}

TEST_F(KeyboardMenu, LeftClosesAsAStepBackAndEscapeClosesPlainly)
{
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(menu.went_back());
    EXPECT_TRUE(chosen.isEmpty());

    menu.popup(QPoint(50, 50));
    EXPECT_FALSE(menu.went_back()) << "a new showing starts afresh";
    press(Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.went_back());
    EXPECT_TRUE(chosen.isEmpty());
}

// Only the keys that choose (Enter, Return, Space, and Right on a submenu
// row) ever choose a row: no other key, alone or with a modifier, runs the
// highlighted row, however destructive it is.
TEST_F(KeyboardMenu, NoOtherKeyChoosesTheHighlightedRow)
{
    // These keys are left out of the sweep. Right is among them although close_pet opens no
    // submenu; what it does on an ordinary row is checked in RightOpensOnlyASubmenuRow.
    const std::set<int> choosing = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Right};
    std::vector<int> keys;
    for (int key = Qt::Key_Exclam; key <= Qt::Key_AsciiTilde; ++key) // the printable keys
        keys.push_back(key);
    // This range also contains Return, Enter and Right, so it is the choosing set that keeps them
    // out, not the bounds.
    for (int key = Qt::Key_Escape; key <= Qt::Key_Direction_R; ++key) // editing, moving, F1 to F35, modifiers
        keys.push_back(key);
    const std::pair<int, int> more_ranges[] = {
        {Qt::Key_Back, Qt::Key_Redo},       // media, launch and browser keys
        {Qt::Key_Select, Qt::Key_No},       // a keypad's select and yes/no
        {Qt::Key_Cancel, Qt::Key_Exit},     // cancel, execute, play, exit
        {Qt::Key_Context1, Qt::Key_Camera}, // a phone's keys
    };
    for (const auto &[first, last] : more_ranges)
        for (int key = first; key <= last; ++key)
            keys.push_back(key);
    keys.push_back(Qt::Key_unknown);
    const Qt::KeyboardModifiers modifier_sets[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier,
                                                   Qt::MetaModifier, Qt::KeypadModifier};
    for (const Qt::KeyboardModifiers modifiers : modifier_sets) {
        for (const int key : keys) {
            if (choosing.count(key))
                continue;
            // Some keys, such as Escape and Left, close the menu, and others move the highlight.
            // Showing it again when needed and highlighting close_pet anew gives each key the same
            // start.
            if (!menu.isVisible())
                menu.popup(QPoint(50, 50));
            menu.setActiveAction(close_pet);
            test_support::press_key(menu, key, modifiers);
            // The assertion ends the test at the first key that chooses: chosen is not cleared in
            // the loop, so the keys after it would fail over the same entry.
            ASSERT_TRUE(chosen.isEmpty()) << QKeySequence(int(modifiers) | key).toString().toStdString()
                                          << " chose " << chosen.join(", ").toStdString();
        }
    }
}

TEST_F(WithoutAtlas, AHighlightedRowIsALighterBarWithoutTheAtlas)
{
    CustomMenu menu;
    QAction *row = menu.addCustomAction("Feed Pet");
    menu.popup(QPoint(50, 50));
    QTest::keyClick(&menu, Qt::Key_Down);
    QWidget *widget = static_cast<QWidgetAction *>(row)->defaultWidget();
    // Highlighting adds 25 to each channel of the resting bar: (180, 160, 170) becomes (205, 185,
    // 195).
    EXPECT_EQ(render(*widget, widget->size()).pixelColor(40, 16), QColor(205, 185, 195));
    menu.hide();
}

} // namespace
