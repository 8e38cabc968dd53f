// The catalogue's shape, the type chosen last and remembered, and resource lookup.
#include "catalogue/config.h"
#include "persistence/preferences.h"
#include "platform/seams.h"
#include "support/data_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts each test with an empty data folder and no resource override, because files and
// environment variables outlast a single test. It does not touch config's global values, so a test
// that needs them fresh calls initialize() itself.
class ConfigTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::reset_data_folder();
        qunsetenv("PIPPALOO_RESOURCES");
    }
};

TEST(CatalogueTest, HoldsFortyTypesInTheirOrder)
{
    // Asserted and not just expected, since entries 20 and 21 are read by index below and a
    // shorter list would be read past its end.
    ASSERT_EQ(CAT_TYPES.size(), 40u);
    EXPECT_EQ(CAT_TYPES.front().key, "mochi");
    EXPECT_EQ(CAT_TYPES[20].key, "farm_horse");
    EXPECT_EQ(CAT_TYPES[21].key, "brown_cow");
    EXPECT_EQ(CAT_TYPES.back().key, "wood_thrush");
    EXPECT_EQ(DEFAULT_CAT, "mochi");
}

TEST(CatalogueTest, EveryEntryIsComplete)
{
    for (const PetTypeEntry &entry : CAT_TYPES) {
        SCOPED_TRACE(entry.key.toStdString());
        EXPECT_FALSE(entry.name.isEmpty());
        EXPECT_TRUE(entry.base_path.startsWith("sprites/"));
        EXPECT_TRUE(entry.animations.contains("idle"));
        // can_fly is an optional that is set exactly for birds; for another type even a stored
        // false fails here.
        EXPECT_EQ(entry.can_fly.has_value(), entry.is_bird());
        EXPECT_EQ(entry.frame_size, entry.is_bird() ? 16 : 32);
        // A type is drawn either from one sheet or from separate files. With a sheet, the entry
        // names it and each animation carries the cells to cut; without one, the sheet name is
        // empty and no animation has cells.
        const bool sheet = entry.sprite_type == "spritesheet";
        EXPECT_EQ(sheet, !entry.sprite_sheet.isEmpty());
        for (const auto &[name, source] : entry.animations)
            EXPECT_EQ(sheet, source.cells.has_value()) << name.toStdString();
    }
}

TEST(CatalogueTest, MapsHoldTheirAnimations)
{
    EXPECT_EQ(find_cat_type("mochi")->animations.size(), 18);
    // A key and its file name need not agree: run is drawn from Walk.png. The names are compared
    // letter by letter, spellings such as JumpCabt.png included, because the picture is looked up
    // by exactly this name.
    EXPECT_EQ(find_cat_type("mochi")->animations.find("run")->file, "Walk.png");
    EXPECT_EQ(find_cat_type("mochi")->animations.find("sick1")->file, "catsick1.png");
    EXPECT_EQ(find_cat_type("black_cat")->animations.find("jump")->file, "JumpCabt.png");
    EXPECT_EQ(find_cat_type("white_cat")->animations.find("attack")->file, "AttackCattt.png");
    EXPECT_FALSE(find_cat_type("batman_cat_blue")->animations.contains("idle2"));
    EXPECT_EQ(find_cat_type("batman_cat_blue")->animations.size(), 7);
    // keys() is compared as a list, so the order of the entries counts as well as their names.
    EXPECT_EQ(find_cat_type("farm_horse")->animations.keys(), QStringList({"idle", "eating", "laydown", "sleep"}));

    const AnimationMap &cow = find_cat_type("spotted_cow_dark")->animations;
    EXPECT_EQ(cow.keys(), QStringList({"idle", "run", "idle2", "eating", "sleep", "pickup"}));
    const SheetAnimationSpec sleep = *cow.find("sleep")->cells;
    EXPECT_EQ(sleep.form, SheetAnimationSpec::Form::Triple);
    EXPECT_EQ(std::tie(sleep.row, sleep.start_column, sleep.frame_count), std::make_tuple(1, 0, 1));

    const SheetAnimationSpec bird_idle = *find_cat_type("crow")->animations.find("idle")->cells;
    // Rows count from zero, so row 2 is the third one: with 16-pixel cells its four frames lie at
    // y 32 to 47.
    EXPECT_EQ(std::tie(bird_idle.row, bird_idle.frame_count), std::make_tuple(2, 4));
    EXPECT_EQ(find_cat_type("stellers_jay")->sprite_sheet, "spritesheet_steller's jay.png");
}

TEST(CatalogueTest, ClassicalColourVariantsShareOneMap)
{
    for (const char *colour : {"blue", "brown", "green", "pink", "purple", "red", "yellow"}) {
        const PetTypeEntry *entry = find_cat_type(QString("classical_cat_%1").arg(colour));
        ASSERT_NE(entry, nullptr) << colour;
        // All seven variants name the same idle file; what tells them apart is the folder in
        // base_path, such as BlueCollar or RedCollor.
        EXPECT_EQ(entry->animations.find("idle")->file, "IdleCatc.png");
    }
    EXPECT_TRUE(find_cat_type("classical_cat_blue")->base_path.endsWith("BlueCollar"));
    EXPECT_TRUE(find_cat_type("classical_cat_red")->base_path.endsWith("RedCollor"));
}

struct StartCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char *name;
    const char *file; // nullptr: no preferences file
    const char *expected;
};

// Takes the emptied data folder from ConfigTest, so the case without a file finds none left behind
// by another case.
class StartUpChoice : public ConfigTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartUpChoice, PicksTheRememberedPetOrMochi)
{
    if (GetParam().file)
        test_support::write_data_file("preferences.json", GetParam().file);
    // initialize() reads the preferences, so the file has to be in place before this call.
    config::initialize();
    EXPECT_EQ(config::LAST_CHOSEN_TYPE, GetParam().expected);
    // Compares addresses: last_chosen_entry() must refer to the catalogue's own entry and not to a
    // copy of it.
    EXPECT_EQ(&config::last_chosen_entry(), find_cat_type(GetParam().expected));
}

// A stored key is taken only if it is a string that names a catalogue entry. An empty text, an
// unknown key, a number and a file that does not parse all end at mochi, just as having no file
// does.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpChoice,
                         testing::Values(StartCase{"no_file", nullptr, "mochi"},
                                         StartCase{"remembered", R"({"last_pet": "black_cow_1"})", "black_cow_1"},
                                         StartCase{"unlisted_variant", R"({"last_pet": "classical_cat_red"})",
                                                   "classical_cat_red"},
                                         StartCase{"empty", R"({"last_pet": ""})", "mochi"},
                                         StartCase{"unknown", R"({"last_pet": "dragon"})", "mochi"},
                                         StartCase{"wrong_type", R"({"last_pet": 7})", "mochi"},
                                         StartCase{"not_json", "{last_pet", "mochi"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CatalogueTest, EachTypeWalksAndWandersByItsOwnEntry)
{
    struct Row {
        const char *type;
        bool wanders;
        const char *walk_animation;
    };
    for (const Row &row :
         {Row{"mochi", false, "run"}, Row{"black_cat", true, "run"}, Row{"farm_horse", false, "run"},
          Row{"brown_cow", true, "run"}, Row{"crow", true, "walk"}}) {
        const PetTypeEntry *entry = find_cat_type(row.type);
        ASSERT_NE(entry, nullptr) << row.type;
        EXPECT_EQ(entry->can_walk, row.wanders) << row.type;
        // The name is no promise that the type can show it: farm_horse answers run, although its
        // map holds only idle, eating, laydown and sleep.
        EXPECT_EQ(entry->walk_animation_name(), row.walk_animation) << row.type;
    }
}

TEST_F(ConfigTest, AChosenTypeIsTheLastChosenAndRemembered)
{
    config::initialize();
    // A known key gives true and sets both the global and the stored preference; the refused
    // dragon below must leave both at crow.
    ASSERT_TRUE(config::choose_pet_type("crow"));
    EXPECT_EQ(config::LAST_CHOSEN_TYPE, "crow");
    EXPECT_EQ(preferences::get_last_pet(), QString("crow"));

    EXPECT_FALSE(config::choose_pet_type("dragon")) << "an unknown key changes nothing";
    EXPECT_EQ(config::LAST_CHOSEN_TYPE, "crow");
    EXPECT_EQ(preferences::get_last_pet(), QString("crow"));
}

TEST_F(ConfigTest, StoredSettingsAreReadAtStartWithinTheDialogsRange)
{
    struct Row {
        const char *stored;
        int speed;
        int frequency;
    };
    // A number out of range goes to the nearest bound, 50 to 300 for the speed and 1 to 10 for the
    // frequency, and 1e12, too large for an int, still ends at 300. A value that is no number
    // cannot be clamped and gives the default, 150 or 5, as an absent key does.
    for (const Row &row : {Row{"{}", 150, 5}, Row{R"({"animation_speed": 90, "activity_frequency": 8})", 90, 8},
                           Row{R"({"animation_speed": 0, "activity_frequency": 0})", 50, 1},
                           Row{R"({"animation_speed": 1e12, "activity_frequency": 99})", 300, 10},
                           Row{R"({"animation_speed": "fast", "activity_frequency": [1]})", 150, 5}}) {
        test_support::write_data_file("preferences.json", row.stored);
        config::initialize();
        EXPECT_EQ(config::ANIMATION_SPEED, row.speed) << row.stored;
        EXPECT_EQ(config::ACTIVITY_FREQUENCY, row.frequency) << row.stored;
    }
    // The settings are globals that outlive the test, so they are read once more from an emptied
    // folder, which hands the defaults to whatever runs next.
    test_support::reset_data_folder();
    config::initialize();
}

TEST_F(ConfigTest, ActivityFrequencyScalesTheIdleWait)
{
    struct Row {
        int frequency;
        int wait; // for a default wait of 2000 ms
    };
    for (const Row &row : {Row{5, 2000}, Row{10, 1000}, Row{1, 10000}, Row{4, 2500}}) {
        // The wait scales with 5 / frequency: 2000 * 5 / 10 = 1000, 2000 * 5 / 1 = 10000 and 2000
        // * 5 / 4 = 2500, so a frequency of 5 leaves it unchanged.
        config::ACTIVITY_FREQUENCY = row.frequency;
        EXPECT_EQ(config::idle_wait(2000), row.wait) << row.frequency;
    }
    // Put back by hand, because SetUp does not reset it.
    config::ACTIVITY_FREQUENCY = config::DEFAULT_ACTIVITY_FREQUENCY;
}

// Answers for the platform's folders while it lives, with one packaged base and a fixed working
// folder, so the expected paths do not depend on where the tests run.
class PackagedFolders final : public platform::Folders {
public:
    explicit PackagedFolders(QString base) : base_(std::move(base)), guard_(*this) {}
    QString home() const override { return QDir::homePath(); }
    QStringList packaged_resource_bases() const override { return {base_}; }
    QString working_folder() const override { return "/work/here"; }
    QString os_name() const override { return "Linux"; }

private:
    QString base_;
    // Declared after base_, so it is built last and destroyed first; base_ is then valid for as
    // long as the guard holds this object.
    platform::ScopedSeam<platform::Folders> guard_;
};

TEST_F(ConfigTest, ResourcesResolveBesideTheProgramOnlyWhenPackaged)
{
    QTemporaryDir program_folder;
    PackagedFolders folders(program_folder.path());
    // The base exists but has no sprites folder yet, so the lookup passes it over and takes the
    // working folder.
    EXPECT_EQ(config::get_resource_path("sprites/Cow/Cows"), "/work/here/sprites/Cow/Cows");

    // Only sprites itself is made, not Cow/Cows inside it, so the presence of that one folder
    // decides. The same object now gets another answer, which shows that the earlier choice is not
    // kept.
    QDir(program_folder.path()).mkpath("sprites");
    EXPECT_EQ(config::get_resource_path("sprites/Cow/Cows"), program_folder.path() + "/sprites/Cow/Cows");

    qputenv("PIPPALOO_RESOURCES", "/tmp/my-pack"); // a user's own pictures win
    EXPECT_EQ(config::get_resource_path("sprites/Cow/Cows"), "/tmp/my-pack/sprites/Cow/Cows");
    qunsetenv("PIPPALOO_RESOURCES");
}

} // namespace
