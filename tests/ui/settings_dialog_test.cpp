/*
 * Drives the settings dialog through its named controls and checks what reaches the preferences
 * file, the pet's record, the running animation speed and the login registration. A test writes
 * the stored preferences first, then opens a pet, then builds the dialog over it, because pet and
 * dialog take their starting values as they are built. Save and Cancel are pressed from inside the
 * dialog's own modal loop. A recording registration stands in throughout, so a Save leaves the
 * session's real autostart alone.
 */
#include "ui/settings_dialog.h"

#include "behavior/pet_host.h"
#include "catalogue/cat_types.h"
#include "catalogue/config.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "platform/window_source_notice.h"
#include "recording_autostart.h"
#include "support/data_folder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A pet window as the dialog sees its parent: a widget that is a pet with
// its own stats record.
class PetWindow final : public QWidget, public PetHost {
public:
    // The type key picks the catalogue entry and the record key picks the stats record. They are
    // separate because two pets of one type need records of their own, such as "tiger_cat" and
    // "tiger_cat#2".
    PetWindow(const char *type_key, const QString &record_key)
        : type(find_cat_type(type_key)), pet_stats(record_key)
    {
    }
    const PetTypeEntry &pet_type() const override { return *type; }
    // This is QWidget's geometry, so the pet's place is that of the window itself.
    QRect pet_geometry() const override { return geometry(); }
    void move_pet(int, int) override {}
    double velocity_y() const override { return 0; }
    void set_velocity_y(double) override {}
    SpriteManager &sprite_manager() override { throw std::logic_error("the dialog never animates"); }
    PetStats &stats() override { return pet_stats; }
    ProgressionSystem &progression() override { throw std::logic_error("the dialog never rewards"); }
    const std::vector<DesktopItem *> &items() const override { return no_items; }
    void show_notification(const QString &, const QString &) override {}

    const PetTypeEntry *type;
    PetStats pet_stats;
    const std::vector<DesktopItem *> no_items;
};

class SettingsDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::reset_data_folder();
        // The speed is a global that Save changes, so it is reset here and again in TearDown.
        // Otherwise a test that saves 220 would leave that value for whatever runs next in the
        // process.
        config::ANIMATION_SPEED = config::DEFAULT_ANIMATION_SPEED;
    }
    void TearDown() override { config::ANIMATION_SPEED = config::DEFAULT_ANIMATION_SPEED; }

    ui_fakes::RecordingAutostart autostart;

    // A pet opened now, so it reads the preferences the test wrote.
    static std::unique_ptr<PetWindow> open_pet(const char *type_key = "mochi", const QString &record_key = "mochi")
    {
        // Pets are built in the test bodies and not as fixture members, because members are
        // constructed before SetUp empties the data folder and before a test can write its file.
        return std::make_unique<PetWindow>(type_key, record_key);
    }

    // Reports a missing control by name and returns null, so a test that should stop there needs
    // its own ASSERT, as the window list test has. Google Test's ASSERT macros work only in
    // functions returning void, which is why this one uses EXPECT.
    template <typename Control> static Control *control(const SettingsDialog &dialog, const char *name)
    {
        auto *found = dialog.findChild<Control *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QPushButton *button(const SettingsDialog &dialog, const QString &text)
    {
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
            if (candidate->text() == text)
                return candidate;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Runs the dialog modally and presses a button once its loop is running.
    static int run_and_press(SettingsDialog &dialog, const QString &button_text)
    {
        // The click is queued before exec() because exec() blocks until the dialog closes. A zero
        // timer fires once the loop is running. The button text is copied into the lambda, and the
        // dialog can be captured by reference since it outlives the call.
        QTimer::singleShot(0, &dialog, [&dialog, button_text] { button(dialog, button_text)->click(); });
        return dialog.exec();
    }
};

TEST_F(SettingsDialogTest, WithoutAPreferencesFileEveryControlShowsItsDefault)
{
    const auto pet = open_pet();
    // Declared after the pet and so destroyed before it. The pet is its Qt parent and deletes the
    // children it still has, which must not happen to an object on the stack.
    SettingsDialog dialog(pet.get());

    EXPECT_EQ(dialog.windowTitle(), "Pippaloo Settings");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.minimumWidth(), 450);
    auto *name = control<QLineEdit>(dialog, "name_input");
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(name->placeholderText(), "Name your pet...");
    auto *freq = control<QSlider>(dialog, "freq_slider");
    // The ranges matter along with the values, because a QSlider pulls whatever it is given into
    // its range.
    EXPECT_EQ(freq->minimum(), 1);
    EXPECT_EQ(freq->maximum(), 10);
    EXPECT_EQ(freq->value(), 5);
    EXPECT_EQ(control<QLabel>(dialog, "freq_label")->text(), "5");
    auto *speed = control<QSlider>(dialog, "speed_slider");
    EXPECT_EQ(speed->minimum(), 50);
    EXPECT_EQ(speed->maximum(), 300);
    EXPECT_EQ(speed->value(), 150);
    EXPECT_EQ(control<QLabel>(dialog, "speed_label")->text(), "150ms");
    EXPECT_TRUE(control<QCheckBox>(dialog, "enable_particles_check")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, "auto_start_check")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(dialog, "climb_check")->isChecked());
}

// Dark pixels in the square at the box's left end, where its indicator is:
// the caption starts past it, so only a tick can make them.
int dark_pixels_in_the_box(QCheckBox &box)
{
    // Counts pixels that are fully opaque and darker than mid lightness, so see-through parts and
    // pale fills are left out. The square's side is the box's height, limited to its width so that
    // no read falls outside the image.
    const QImage shown = box.grab().toImage();
    int dark = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < std::min(box.height(), box.width()); ++x)
            if (qAlpha(shown.pixel(x, y)) == 255 && QColor(shown.pixel(x, y)).lightness() < 128)
                ++dark;
    return dark;
}

TEST_F(SettingsDialogTest, ATickedBoxShowsATickAndAnEmptyOneNone)
{
    SettingsDialog dialog;
    dialog.show(); // polished by its style sheet, as the user sees it
    for (const char *name : {"climb_check", "enable_particles_check", "auto_start_check"}) {
        SCOPED_TRACE(name);
        QCheckBox *box = control<QCheckBox>(dialog, name);
        box->setChecked(false);
        // Zero is strict: the empty indicator's own frame must stay light too. Ticked, more than
        // 15 dark pixels are required, so a few stray ones do not pass for a tick.
        EXPECT_EQ(dark_pixels_in_the_box(*box), 0);
        box->setChecked(true);
        EXPECT_GT(dark_pixels_in_the_box(*box), 15);
    }
}

TEST_F(SettingsDialogTest, GroupsAndCaptionsReadTopToBottom)
{
    // The record key carries a suffix, yet the group title must read "Black Cat". The title comes
    // from the pet's type and not from its record.
    const auto pet = open_pet("black_cat", "black_cat#2");
    SettingsDialog dialog(pet.get());
    const auto titles = [](const SettingsDialog &shown) {
        QStringList groups;
        for (QGroupBox *group : shown.findChildren<QGroupBox *>())
            groups << group->title();
        return groups;
    };
    EXPECT_EQ(titles(dialog), QStringList({"Pet Name (Black Cat)", "Behavior", "Display", "System"}));
    // The temporary dialog lives until the end of the statement, and the helper returns copies of
    // the titles.
    EXPECT_EQ(titles(SettingsDialog()), QStringList({"Behavior", "Display", "System"}))
        << "opened over no pet, there is no pet to name";
    EXPECT_EQ(control<QCheckBox>(dialog, "enable_particles_check")->text(),
              "Enable particle effects (hearts, etc.)");
    EXPECT_EQ(control<QCheckBox>(dialog, "auto_start_check")->text(), "Start when I log in");
    auto *climb = control<QCheckBox>(dialog, "climb_check");
    EXPECT_EQ(climb->text(), "Pets climb on windows");
    EXPECT_EQ(qobject_cast<QGroupBox *>(climb->parentWidget())->title(), "Behavior");
    EXPECT_EQ(dialog.styleSheet(), SettingsDialog::STYLE_SHEET);
    EXPECT_TRUE(SettingsDialog::STYLE_SHEET.startsWith("QDialog { background-color: #daf0db;"));
}

TEST_F(SettingsDialogTest, AWordFromTheWindowListShowsInTheSystemGroupOnlyWhileThereIsOne)
{
    const QString log_in_again = "GNOME Shell starts Pippaloo's window list at your next login";
    platform::set_window_source_notice(log_in_again);
    {
        SettingsDialog dialog;
        auto *notice = control<QLabel>(dialog, "window_source_notice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), log_in_again);
        EXPECT_TRUE(notice->wordWrap());
        EXPECT_EQ(qobject_cast<QGroupBox *>(notice->parentWidget())->title(), "System");
    }
    // The notice is global to the process. Clearing it sets up the second half of the test and
    // also leaves none for the tests that follow.
    platform::set_window_source_notice({});
    SettingsDialog quiet;
    // Uses findChild directly, since control() would count the expected absence as a failure.
    EXPECT_EQ(quiet.findChild<QLabel *>("window_source_notice"), nullptr);
}

TEST_F(SettingsDialogTest, StoredValuesSeedTheControlsAndWrongTypesFallBack)
{
    // The speed is stored as text, so that slider alone falls back to its default of 150 while the
    // valid values beside it are still used.
    test_support::write_data_file("preferences.json",
                                  R"({"pet_name": "Biscuit", "activity_frequency": 8, "animation_speed": "fast",)"
                                  R"( "enable_particles": false, "auto_start": true, "climb_on_windows": false})");
    const auto pet = open_pet();
    SettingsDialog dialog(pet.get());

    EXPECT_EQ(control<QLineEdit>(dialog, "name_input")->text(), "Biscuit");
    EXPECT_EQ(control<QSlider>(dialog, "freq_slider")->value(), 8);
    EXPECT_EQ(control<QSlider>(dialog, "speed_slider")->value(), 150);
    EXPECT_FALSE(control<QCheckBox>(dialog, "enable_particles_check")->isChecked());
    // The recording registration names no program here, so the tick comes from the stored
    // preference and not from what is registered.
    EXPECT_TRUE(control<QCheckBox>(dialog, "auto_start_check")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, "climb_check")->isChecked());
}

TEST_F(SettingsDialogTest, MovingTheSpeedSliderUpdatesItsLabelButStoresNothing)
{
    SettingsDialog dialog;
    control<QSlider>(dialog, "speed_slider")->setValue(200);
    control<QSlider>(dialog, "freq_slider")->setValue(9);

    EXPECT_EQ(control<QLabel>(dialog, "speed_label")->text(), "200ms");
    EXPECT_EQ(control<QLabel>(dialog, "freq_label")->text(), "9");
    // An empty result means nothing was stored while the sliders moved. The running speed also
    // keeps its value until Save.
    EXPECT_TRUE(test_support::read_data_file("preferences.json").isEmpty());
    EXPECT_EQ(config::ANIMATION_SPEED, 150);
}

TEST_F(SettingsDialogTest, SaveWritesTheFiveKeysAndThePetsNameOntoTheRecordStoredAtThatMoment)
{
    // Two keys the dialog does not manage. They have to survive the Save, and in their original
    // order.
    test_support::write_data_file("preferences.json", R"({"last_pet": "cedar_waxwing", "show_stats": true})");
    const auto pet = open_pet();
    SettingsDialog dialog(pet.get());
    control<QLineEdit>(dialog, "name_input")->setText("Pip");
    control<QSlider>(dialog, "speed_slider")->setValue(220);
    control<QCheckBox>(dialog, "enable_particles_check")->setChecked(false);
    // Another window saves its stats while the dialog is open.
    JsonRecord meanwhile = preferences::load_preferences();
    meanwhile["pet_stats"] = {{"black_cat", {{"hunger", 80}}}};
    // Stored after the dialog was built. A Save that wrote back a record loaded at opening would
    // lose this entry, so the dialog has to load again at the moment of saving.
    preferences::save_preferences(meanwhile);

    EXPECT_EQ(run_and_press(dialog, "Save"), QDialog::Accepted);

    const JsonRecord stored = preferences::load_preferences();
    EXPECT_EQ(stored["last_pet"], "cedar_waxwing");
    EXPECT_EQ(stored["show_stats"], true);
    EXPECT_EQ(stored["pet_stats"]["black_cat"]["hunger"], 80);
    // The name goes into the pet's own entry under its record key, next to the black cat's entry
    // and without replacing it.
    EXPECT_EQ(stored["pet_stats"]["mochi"]["name"], "Pip");
    EXPECT_EQ(pet->pet_stats.name(), "Pip");
    // A control nobody touched is stored as well, so its default becomes an explicit value in the
    // file.
    EXPECT_EQ(stored["activity_frequency"], 5);
    EXPECT_EQ(stored["animation_speed"], 220);
    EXPECT_EQ(stored["enable_particles"], false);
    EXPECT_EQ(stored["auto_start"], false);
    EXPECT_EQ(stored["climb_on_windows"], true);
    EXPECT_EQ(config::ANIMATION_SPEED, 220);
    // Keys that were missing follow the stored ones, the new switch last;
    // the name shared by every pet in older versions is not written.
    std::vector<std::string> keys;
    for (const auto &member : stored.items())
        keys.push_back(member.key());
    // Compares the full key list, which checks the order and also that no "pet_name" has been
    // added.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"last_pet", "show_stats", "pet_stats", "activity_frequency",
                                        "animation_speed", "enable_particles", "auto_start", "climb_on_windows"}));
}

TEST_F(SettingsDialogTest, EachPetKeepsTheNameGivenInItsOwnSettings)
{
    test_support::write_data_file("preferences.json", R"({"pet_name": "Biscuit"})");
    const auto first_tiger = open_pet("tiger_cat", "tiger_cat");
    const auto second_tiger = open_pet("tiger_cat", "tiger_cat#2");
    const auto black_cat = open_pet("black_cat", "black_cat");
    // The one name of older versions is the first pet of a type's until it gets its own.
    EXPECT_EQ(control<QLineEdit>(SettingsDialog(first_tiger.get()), "name_input")->text(), "Biscuit");
    // The second tiger gets no inherited name. Otherwise two pets of one type would both be called
    // Biscuit.
    EXPECT_EQ(control<QLineEdit>(SettingsDialog(second_tiger.get()), "name_input")->text(), "");

    SettingsDialog naming_second(second_tiger.get());
    control<QLineEdit>(naming_second, "name_input")->setText("Stripes");
    run_and_press(naming_second, "Save");
    SettingsDialog clearing_black(black_cat.get());
    // A name cleared and saved must stay empty. The record has to tell "saved as empty" from
    // "never named", or this first cat of its type would go back to the shared name Biscuit.
    control<QLineEdit>(clearing_black, "name_input")->clear();
    run_and_press(clearing_black, "Save");

    for (const auto &[record, name] : std::vector<std::pair<const char *, const char *>>{
             {"tiger_cat", "Biscuit"}, {"tiger_cat#2", "Stripes"}, {"black_cat", ""}}) {
        // A new PetStats is built from the record key, so this checks what was stored and not what
        // the open pets hold in memory. The two checks after the loop cover the open pets.
        EXPECT_EQ(PetStats(record).name(), name) << record << ", read back from the file";
    }
    EXPECT_EQ(second_tiger->pet_stats.name(), "Stripes");
    EXPECT_EQ(first_tiger->pet_stats.name(), "Biscuit");
    // The old name stays for an older version to read.
    EXPECT_EQ(preferences::load_preferences()["pet_name"], "Biscuit");
}

TEST_F(SettingsDialogTest, SaveRegistersOrRemovesStartingAtLoginAsTheBoxSays)
{
    const struct {
        bool ticked;
        const char *call;
    } cases[] = {{true, "enable"}, {false, "disable"}};
    // The first round stores true, so the second dialog opens ticked and unticking it is a real
    // change. The call list is cleared each round because both share one recorder.
    for (const auto &c : cases) {
        autostart.calls.clear();
        const auto pet = open_pet();
        SettingsDialog dialog(pet.get());
        control<QCheckBox>(dialog, "auto_start_check")->setChecked(c.ticked);

        EXPECT_EQ(run_and_press(dialog, "Save"), QDialog::Accepted);

        // Comparing the whole list also rules out a repeated call or one of the other kind.
        EXPECT_EQ(autostart.calls, QStringList{c.call});
        EXPECT_EQ(preferences::load_preferences()["auto_start"], c.ticked);
    }
}

TEST_F(SettingsDialogTest, ARegistrationThatFailsPrintsOneLineAndTheChoiceIsStillSaved)
{
    // A non-empty answer stands for failure, and its text is what the printed line must end with.
    autostart.failure = "cannot write /x/pippaloo.desktop: Permission denied";
    SettingsDialog dialog;
    control<QCheckBox>(dialog, "auto_start_check")->setChecked(true);

    testing::internal::CaptureStdout();
    const int result = run_and_press(dialog, "Save");
    // Ends the capture before any check runs, so that messages from a failing check reach the
    // console and do not land in the compared text.
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(output, "Could not change \"Start when I log in\": cannot write /x/pippaloo.desktop: Permission "
                      "denied\n");
    EXPECT_EQ(preferences::load_preferences()["auto_start"], true);
}

TEST_F(SettingsDialogTest, CancelAfterChangesStoresNothing)
{
    const QByteArray before = R"({"last_pet": "mochi", "animation_speed": 100})";
    test_support::write_data_file("preferences.json", before);
    const auto pet = open_pet();
    SettingsDialog dialog(pet.get());
    control<QLineEdit>(dialog, "name_input")->setText("Changed");
    control<QSlider>(dialog, "speed_slider")->setValue(290);

    EXPECT_EQ(run_and_press(dialog, "Cancel"), QDialog::Rejected);

    // Compares raw bytes, so even rewriting the same values in another layout would fail.
    EXPECT_EQ(test_support::read_data_file("preferences.json"), before);
    // The speed is neither the stored 100 nor the 290 on the slider: opening the dialog does not
    // apply the stored speed, and Cancel does not apply the changed one.
    EXPECT_EQ(config::ANIMATION_SPEED, 150);
    EXPECT_TRUE(autostart.calls.isEmpty());
}

} // namespace
