/*
 * Drives SystemTrayManager through its tray icon and context menu, with a plain QWidget in the
 * pet's place and counters behind its two callbacks. Each test calls create_tray_icon() itself,
 * then triggers rows, sends activations or reads the icon's pixels. Pictures come from a temporary
 * folder named in PIPPALOO_RESOURCES, and the data folder is reset before each test.
 * config::ANIMATION_SPEED outlives a test, so the fixture puts it back on both sides.
 */
#include "ui/system_tray.h"

#include "catalogue/config.h"
#include "persistence/preferences.h"
#include "recording_autostart.h"
#include "support/data_folder.h"
#include "ui/settings_dialog.h"
#include "ui_fixture_atlas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Only the icon test writes a picture here; in the others the sheet is absent.
const QString MOCHI_IDLE = "sprites/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual/Idle.png";

// A picture folder of the test's own, found through PIPPALOO_RESOURCES.
class PictureFolder {
public:
    // Have one of these alive at a time: the variable belongs to the whole process, and the
    // destructor removes it instead of putting an earlier value back.
    PictureFolder() { qputenv("PIPPALOO_RESOURCES", folder.path().toUtf8()); }
    ~PictureFolder() { qunsetenv("PIPPALOO_RESOURCES"); }
    void add(const QString &relative_path, QSize size)
    {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        add_image(relative_path, picture);
    }
    void add_image(const QString &relative_path, const QImage &picture)
    {
        const QString path = folder.filePath(relative_path);
        // QImage::save() does not make missing folders, so those of a nested path are made first.
        QDir().mkpath(QFileInfo(path).path());
        picture.save(path);
    }

private:
    QTemporaryDir folder;
};

// QIcon has no equality operator, so the tests compare the sizes two icons offer.
QList<QSize> sizes_of(const QIcon &icon)
{
    return icon.availableSizes();
}

class SystemTrayTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::reset_data_folder();
        config::ANIMATION_SPEED = config::DEFAULT_ANIMATION_SPEED;
    }
    void TearDown() override { config::ANIMATION_SPEED = config::DEFAULT_ANIMATION_SPEED; }

    // Matches the exact text and needs create_tray_icon() to have run. ADD_FAILURE does not leave
    // the function, hence the nullptr after it.
    QAction *row(const QString &text)
    {
        for (QAction *action : tray.tray_icon()->contextMenu()->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << "no row " << text.toStdString();
        return nullptr;
    }

    // The order of these members matters: the folder sets its variable before the tray manager is
    // built, and the manager, which is given the widget and both counters, is built last and
    // destroyed first.
    PictureFolder pictures;
    QWidget first_pet;
    int companions_spawned = 0;
    int settings_saved = 0;
    SystemTrayManager tray{first_pet, [this] { ++companions_spawned; }, [this] { ++settings_saved; }};
};

TEST_F(SystemTrayTest, MenuRowsComeInOrderAndBelongToThePetWindow)
{
    tray.create_tray_icon();

    QStringList rows;
    for (QAction *action : tray.tray_icon()->contextMenu()->actions()) {
        rows << (action->isSeparator() ? "---" : action->text());
        if (!action->isSeparator()) {
            EXPECT_EQ(action->parent(), &first_pet) << action->text().toStdString();
        }
    }
    EXPECT_EQ(rows, QStringList({"Show Pet", "Hide Pet", "---", "Spawn Another Pet", "---", "Settings", "---",
                                 "Exit All Pets"}));
    EXPECT_EQ(tray.tray_icon()->toolTip(), "Pippaloo");
    EXPECT_EQ(tray.tray_icon()->parent(), &first_pet);
}

TEST_F(SystemTrayTest, RowsShowHideAndDoubleThePet)
{
    tray.create_tray_icon();

    row("Show Pet")->trigger();
    // The widget starts out hidden, so only the row can have made it visible.
    EXPECT_TRUE(first_pet.isVisible());
    row("Hide Pet")->trigger();
    EXPECT_FALSE(first_pet.isVisible());
    row("Spawn Another Pet")->trigger();
    EXPECT_EQ(companions_spawned, 1);
    EXPECT_FALSE(first_pet.isVisible());
}

TEST_F(SystemTrayTest, ALeftClickTogglesThePetAndADoubleClickTogglesItOnce)
{
    tray.create_tray_icon();

    tray.on_tray_activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(first_pet.isVisible());
    // A double click reports a left click first, then itself.
    for (auto ignored : {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick,
                         QSystemTrayIcon::Unknown})
        tray.on_tray_activated(ignored);
    EXPECT_TRUE(first_pet.isVisible());
    // Sent through the icon's own signal, where the calls above go straight to the handler: this
    // shows that the two are connected.
    emit tray.tray_icon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(first_pet.isVisible());
}

TEST_F(SystemTrayTest, TheMenuReadsWithoutAnEmojiFontAndItsSymbolsComeFromTheAtlas)
{
    // Set before create_tray_icon(), so the atlas is there when the rows get their symbols.
    const ui_elements::ScopedUiAtlas atlas(ui_fixture::atlas());
    tray.create_tray_icon();

    for (QAction *action : tray.tray_icon()->contextMenu()->actions()) {
        const QString text = action->text();
        for (const QChar character : text)
            EXPECT_TRUE(character.isLetter() || character == ' ') << text.toStdString() << " needs a symbol font";
    }
    for (const char *with_symbol : {"Spawn Another Pet", "Settings", "Exit All Pets"}) {
        const QImage symbol = row(with_symbol)->icon().pixmap(QSize(16, 16)).toImage();
        EXPECT_EQ(symbol.pixelColor(8, 8), ui_fixture::ICON) << with_symbol;
    }

    const ui_elements::ScopedUiAtlas no_atlas{QPixmap()};
    // A second manager, because the rows of the first already have their icons. Its callbacks can
    // be empty, as none of its rows is triggered.
    SystemTrayManager without{first_pet, {}, {}};
    without.create_tray_icon();
    EXPECT_TRUE(without.tray_icon()->contextMenu()->actions().last()->icon().isNull());
}

TEST_F(SystemTrayTest, SettingsRowOpensTheDialogOverThePetAndItsSaveTakesEffect)
{
    ui_fakes::RecordingAutostart autostart;
    tray.create_tray_icon();
    QWidget *dialog_parent = nullptr;
    // Triggering the row returns only once the dialog has closed, so the work on the dialog is
    // queued beforehand and runs in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = first_pet.findChild<SettingsDialog *>();
        ASSERT_NE(dialog, nullptr);
        dialog_parent = dialog->parentWidget();
        dialog->findChild<QSlider *>("speed_slider")->setValue(90);
        dialog->save_settings();
    });

    row("Settings")->trigger();

    EXPECT_EQ(dialog_parent, &first_pet);
    EXPECT_EQ(preferences::load_preferences()["animation_speed"], 90);
    EXPECT_EQ(config::ANIMATION_SPEED, 90);
    EXPECT_EQ(settings_saved, 1) << "the pets are told at once";
    // The dialog must be deleted, not just hidden, or each opening would leave another child on
    // the pet.
    EXPECT_EQ(first_pet.findChild<SettingsDialog *>(), nullptr);
}

TEST_F(SystemTrayTest, ExitRowEndsTheEventLoopAtOnce)
{
    tray.create_tray_icon();
    // Quitting has no effect before exec() runs, so the trigger is queued to happen inside the
    // loop.
    QTimer::singleShot(0, [this] { row("Exit All Pets")->trigger(); });
    // Fails the test instead of hanging it if the row does not quit.
    QTimer::singleShot(5000, [] { QApplication::exit(1); });

    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(SystemTrayTest, IconIsTheIdleSheetsFirstFrameCrispAtEverySize)
{
    // Two 8-pixel frames: in the first a 3x2 figure, red with one blue
    // pixel, on a clear ground; the second all green.
    QImage sheet(16, 8, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the clear ground has to be painted.
    sheet.fill(Qt::transparent);
    for (int x = 2; x < 5; ++x)
        for (int y = 3; y < 5; ++y)
            sheet.setPixelColor(x, y, Qt::red);
    // The figure's bottom right pixel; being off centre, it gives away a mirrored or turned
    // picture.
    sheet.setPixelColor(4, 4, Qt::blue);
    for (int x = 8; x < 16; ++x)
        for (int y = 0; y < 8; ++y)
            sheet.setPixelColor(x, y, Qt::green);
    pictures.add_image(MOCHI_IDLE, sheet);
    tray.create_tray_icon();
    const QIcon icon = tray.tray_icon()->icon();

    struct Size {
        int side;
        QRect figure; // where the figure lands, enlarged by a whole factor or not at all
    };
    // The figure is cut from its clear margin, enlarged and centred. For side 22 the factor is 22
    // / 3 = 7, giving 21x14 with (22 - 14) / 2 = 4 rows above; for side 64 it is 21, giving 63x42
    // with 11 rows above.
    for (const Size &row : {Size{22, QRect(0, 4, 21, 14)}, Size{16, QRect(0, 3, 15, 10)},
                            Size{3, QRect(0, 0, 3, 2)}, Size{64, QRect(0, 11, 63, 42)}}) {
        SCOPED_TRACE(row.side);
        const QImage shown =
            icon.pixmap(QSize(row.side, row.side)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(row.side, row.side));
        const int factor = row.figure.width() / 3;
        for (int y = 0; y < row.side; ++y)
            for (int x = 0; x < row.side; ++x) {
                QColor expected = Qt::transparent;
                if (row.figure.contains(x, y)) {
                    // Maps a shown pixel back to the figure's own column and row. At side 22 the
                    // blue pixel covers x 14 to 20 and y 11 to 17.
                    const bool blue = (x - row.figure.x()) / factor == 2 && (y - row.figure.y()) / factor == 1;
                    expected = blue ? QColor(Qt::blue) : QColor(Qt::red);
                }
                // Stops at the first wrong pixel, as side 64 alone has 4096 of them.
                ASSERT_EQ(shown.pixel(x, y), expected.rgba()) << x << "," << y;
            }
    }
    // Smaller than the figure: rows and columns are dropped, never blended.
    const QImage tiny = icon.pixmap(QSize(2, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < tiny.height(); ++y)
        for (int x = 0; x < tiny.width(); ++x)
            EXPECT_TRUE(QList<QRgb>({qRgba(0, 0, 0, 0), QColor(Qt::red).rgba(), QColor(Qt::blue).rgba()})
                            .contains(tiny.pixel(x, y)))
                << x << "," << y;
    EXPECT_TRUE(sizes_of(icon).contains(QSize(22, 22))) << "trays that pick from a list find their size";
}

TEST_F(SystemTrayTest, WithoutTheIdleSheetTheIconIsTheStandardComputerIcon)
{
    tray.create_tray_icon();

    EXPECT_EQ(sizes_of(tray.tray_icon()->icon()),
              sizes_of(first_pet.style()->standardIcon(QStyle::SP_ComputerIcon)));
}

TEST_F(SystemTrayTest, UpdateIconTakesAnExistingPictureAndKeepsTheOldOneOtherwise)
{
    pictures.add("sprites/tray/new.png", QSize(16, 16));
    tray.update_icon("sprites/tray/new.png"); // before the icon exists: nothing to change
    tray.create_tray_icon();
    const QList<QSize> standard = sizes_of(tray.tray_icon()->icon());

    tray.update_icon("sprites/tray/missing.png");
    EXPECT_EQ(sizes_of(tray.tray_icon()->icon()), standard);
    tray.update_icon("sprites/tray/new.png");
    // The picture is 16 pixels wide, so pixel (16, 16) exists only if the icon enlarges it; a
    // QIcon made plainly from a pixmap would not.
    EXPECT_EQ(tray.tray_icon()->icon().pixmap(QSize(32, 32)).toImage().pixelColor(16, 16), QColor(Qt::magenta));
}

} // namespace
