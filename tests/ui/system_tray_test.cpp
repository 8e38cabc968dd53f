/*
 * Exercises the tray icon and its menu against a plain widget standing in for the first pet. Menu
 * rows are found by caption and triggered, and their effect is read from the widget's visibility,
 * two counters fed by the manager's callbacks, the saved preferences or the event loop's exit
 * code. Icon tests place pictures in a temporary resource folder and compare icon sizes.
 * create_tray_icon has to run before a row or the icon can be looked up, and anything that must
 * happen inside a blocking loop is queued beforehand.
 */
#include "ui/system_tray.h"

#include "catalogue/config.h"
#include "persistence/preferences.h"
#include "recording_autostart.h"
#include "support/data_folder.h"
#include "ui/settings_dialog.h"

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

const QString MOCHI_IDLE = "sprites/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual/Idle.png";

// A picture folder of the test's own, found through PIPPALOO_RESOURCES.
class PictureFolder {
public:
    // The member folder already exists when this body runs, so its path is valid. On the way out
    // the variable is unset before the folder is deleted.
    PictureFolder() { qputenv("PIPPALOO_RESOURCES", folder.path().toUtf8()); }
    ~PictureFolder() { qunsetenv("PIPPALOO_RESOURCES"); }
    void add(const QString &relative_path, QSize size)
    {
        const QString path = folder.filePath(relative_path);
        // QImage::save does not create folders, so the parents are made first.
        QDir().mkpath(QFileInfo(path).path());
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        picture.save(path);
    }

private:
    QTemporaryDir folder;
};

// QIcon has no equality operator, so tests compare the sizes an icon offers.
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

    // Needs create_tray_icon to have run, since it searches the icon's context menu.
    QAction *row(const QString &text)
    {
        for (QAction *action : tray.tray_icon()->contextMenu()->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << "no row " << text.toStdString();
        return nullptr;
    }

    // Order matters here: the resource folder, the widget and the counters are ready before tray
    // is built from them, and tray is destroyed first.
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
    EXPECT_EQ(rows, QStringList({"Show Pet", "Hide Pet", "---", "➕ Spawn Another Pet", "---", "⚙️ Settings",
                                 "---", "❌ Exit All Pets"}));
    EXPECT_EQ(tray.tray_icon()->toolTip(), "Pippaloo");
    EXPECT_EQ(tray.tray_icon()->parent(), &first_pet);
}

TEST_F(SystemTrayTest, RowsShowHideAndDoubleThePet)
{
    tray.create_tray_icon();

    row("Show Pet")->trigger();
    EXPECT_TRUE(first_pet.isVisible());
    row("Hide Pet")->trigger();
    EXPECT_FALSE(first_pet.isVisible());
    row("➕ Spawn Another Pet")->trigger();
    EXPECT_EQ(companions_spawned, 1);
    // Spawning just calls back; the hidden first pet stays hidden.
    EXPECT_FALSE(first_pet.isVisible());
}

TEST_F(SystemTrayTest, OnlyADoubleClickTogglesThePet)
{
    tray.create_tray_icon();

    tray.on_tray_activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(first_pet.isVisible());
    for (auto ignored : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick,
                         QSystemTrayIcon::Unknown})
        tray.on_tray_activated(ignored);
    EXPECT_TRUE(first_pet.isVisible());
    // Sends the real signal to prove the handler is connected. A double connection would toggle
    // twice and leave the pet visible.
    emit tray.tray_icon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(first_pet.isVisible());
}

TEST_F(SystemTrayTest, SettingsRowOpensTheDialogOverThePetAndItsSaveTakesEffect)
{
    // Saving the dialog changes the login registration, and this fixture has no recorder of its
    // own.
    ui_fakes::RecordingAutostart autostart;
    tray.create_tray_icon();
    QWidget *dialog_parent = nullptr;
    // Triggering the row blocks in the dialog's modal loop, so this is queued first and runs
    // inside it. save_settings also closes the dialog, which lets the trigger below return.
    QTimer::singleShot(0, [&] {
        auto *dialog = first_pet.findChild<SettingsDialog *>();
        ASSERT_NE(dialog, nullptr);
        dialog_parent = dialog->parentWidget();
        dialog->findChild<QSlider *>("speed_slider")->setValue(90);
        dialog->save_settings();
    });

    row("⚙️ Settings")->trigger();

    EXPECT_EQ(dialog_parent, &first_pet);
    EXPECT_EQ(preferences::load_preferences()["animation_speed"], 90);
    EXPECT_EQ(config::ANIMATION_SPEED, 90);
    EXPECT_EQ(settings_saved, 1) << "the pets are told at once";
    // The dialog is gone once the row returns, so repeated openings do not pile up under the pet.
    EXPECT_EQ(first_pet.findChild<SettingsDialog *>(), nullptr);
}

TEST_F(SystemTrayTest, ExitRowEndsTheEventLoopAtOnce)
{
    tray.create_tray_icon();
    // Quitting has no effect before exec() starts, so the row is triggered from within the loop.
    QTimer::singleShot(0, [this] { row("❌ Exit All Pets")->trigger(); });
    // Fails the test instead of hanging it if the row does not quit.
    QTimer::singleShot(5000, [] { QApplication::exit(1); });

    // Zero is a normal quit; the five-second fallback would give 1.
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(SystemTrayTest, IconIsTheWholeIdleSheetShrunkToFitTheTray)
{
    // Fitting 128 x 32 into a 32-pixel square divides both sides by 4, giving 32 x 8. Cutting out
    // the first frame would give 32 x 32.
    pictures.add(MOCHI_IDLE, QSize(128, 32)); // four 32-pixel frames
    tray.create_tray_icon();

    EXPECT_EQ(sizes_of(tray.tray_icon()->icon()), QList<QSize>{QSize(32, 8)});
}

TEST_F(SystemTrayTest, WithoutTheIdleSheetTheIconIsTheStandardComputerIcon)
{
    // The picture folder is still empty, so the sheet cannot be found. The expected sizes come
    // from the widget's style because they vary between styles.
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
    // The 16-pixel picture is enlarged to 32, so small pictures are scaled up as well.
    EXPECT_EQ(sizes_of(tray.tray_icon()->icon()), QList<QSize>{QSize(32, 32)});
}

} // namespace
