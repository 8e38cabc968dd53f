/*
 * Checks how a pet's needs, cool-downs, counters and name pass between memory and
 * preferences.json. A PetStats reads its record when constructed, is changed through its public
 * fields and methods, and is checked in the file or through a second object that stands for a
 * restart or a new window. pet and feed are on disk when they return; update steps, play, rest and
 * save_soon are followed by wait_for_the_soon_saves before the file is read. Time moves when a
 * test changes the fixture's clock. The pet_records functions choose the key when several pets
 * share a type.
 */
#include "persistence/pet_records.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "persistence_test.h"

#include <optional>

using test_support::read_data_file;
using test_support::write_data_file;

namespace {

class PetStatsTest : public PersistenceTest {
protected:
    JsonRecord saved_entry(const char *pet_id) { return read_json("preferences.json")["pet_stats"][pet_id]; }
};

TEST_F(PetStatsTest, NewPetTypeStartsFullAndUntouched)
{
    const PetStats stats("mochi");
    EXPECT_EQ(stats.pet_id, "mochi");
    EXPECT_EQ(stats.hunger, 100);
    EXPECT_EQ(stats.happiness, 100);
    EXPECT_EQ(stats.energy, 100);
    EXPECT_EQ(stats.last_update, clock.now);
    EXPECT_EQ(stats.last_pet_time, 0);
    EXPECT_EQ(stats.last_feed_time, 0);
    EXPECT_EQ(stats.pet_count, 0);
}

TEST_F(PetStatsTest, SavedValuesAreHeldInRangeAndWrongTypedOnesReadAsDefaults)
{
    struct Row {
        const char *entry;
        double hunger, happiness, energy, last_pet_time, last_feed_time;
        long long pet_count;
    };
    // Missing and wrong-typed members fall back to 100 for the three needs and to 0 for the stamps
    // and the count. Numbers are clamped instead: 150 to 100, -1e308 to 0, a count of -3 to 0,
    // while 7.9 is cut to 7. The last count is 2 to the 64th less 1, more than a long long holds,
    // and stops at MAX_COUNT.
    const Row rows[] = {
        {R"({"hunger": 12.5, "happiness": 42.5, "energy": 0, "last_pet_time": 900.5, "pet_count": 3})", 12.5, 42.5,
         0, 900.5, 0, 3},
        {R"({"hunger": "full", "happiness": [1], "energy": null, "last_pet_time": "x", "pet_count": "many"})", 100,
         100, 100, 0, 0, 0},
        {R"({"hunger": 150, "happiness": -1e308, "energy": 100.5, "pet_count": -3})", 100, 0, 100, 0, 0, 0},
        {R"({"last_pet_time": -5, "last_feed_time": 1e300, "pet_count": 7.9})", 100, 100, 100, 0, clock.now, 7},
        {R"({"pet_count": 18446744073709551615})", 100, 100, 100, 0, 0, json_value::MAX_COUNT},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.entry);
        write_data_file("preferences.json", QByteArray(R"({"pet_stats": {"crow": )") + row.entry + "}}");
        const PetStats crow("crow");
        EXPECT_EQ(crow.hunger, row.hunger);
        EXPECT_EQ(crow.happiness, row.happiness);
        EXPECT_EQ(crow.energy, row.energy);
        EXPECT_EQ(crow.last_pet_time, row.last_pet_time);
        EXPECT_EQ(crow.last_feed_time, row.last_feed_time) << "a stamp in the future counts as now";
        EXPECT_EQ(crow.pet_count, row.pet_count);
    }
}

TEST_F(PetStatsTest, PetStatsThatIsNotAnObjectReadsAsEmptyAndIsReplacedOnSave)
{
    write_data_file("preferences.json", R"({"last_pet": "crow", "pet_stats": "oops"})");
    PetStats stats("crow");
    EXPECT_EQ(stats.hunger, 100);
    ASSERT_TRUE(stats.pet());
    EXPECT_EQ(read_json("preferences.json")["last_pet"], "crow");
    EXPECT_EQ(saved_entry("crow")["pet_count"], 1);
}

// The bytes are compared, so order and number form matter: x, which is none of the six, stays in
// front, the six follow, and whole values of the double fields are written as 100.0 while the
// count is a plain 4. last_update is not saved.
TEST_F(PetStatsTest, SaveWritesSixMembersInOrderAndKeepsEverythingElseOfTheEntryToo)
{
    write_data_file("preferences.json",
                    R"({"pet_name": "Bo", "pet_stats": {"crow": {"hunger": 1}, "mochi": {"x": 1}}})");
    PetStats stats("mochi");
    stats.hunger = 55.25;
    stats.pet_count = 4;
    stats.last_feed_time = 99.5;
    stats.save();

    EXPECT_EQ(read_data_file("preferences.json").toStdString(), "{\n"
                                                                "  \"pet_name\": \"Bo\",\n"
                                                                "  \"pet_stats\": {\n"
                                                                "    \"crow\": {\n"
                                                                "      \"hunger\": 1\n"
                                                                "    },\n"
                                                                "    \"mochi\": {\n"
                                                                "      \"x\": 1,\n"
                                                                "      \"hunger\": 55.25,\n"
                                                                "      \"happiness\": 100.0,\n"
                                                                "      \"energy\": 100.0,\n"
                                                                "      \"last_pet_time\": 0.0,\n"
                                                                "      \"last_feed_time\": 99.5,\n"
                                                                "      \"pet_count\": 4\n"
                                                                "    }\n"
                                                                "  }\n"
                                                                "}");
}

// 59.9 seconds give no step and 60.1 give one: hunger falls by 0.5 and energy by 0.3. Happiness at
// 100 is left alone.
TEST_F(PetStatsTest, UpdateStepsOnlyAfterMoreThanAMinute)
{
    PetStats stats("mochi");
    clock.now += 59.9;
    stats.update();
    EXPECT_EQ(stats.hunger, 100);
    EXPECT_EQ(stats.energy, 100);
    EXPECT_TRUE(read_data_file("preferences.json").isEmpty()) << "no step, no save";

    clock.now += 0.2;
    stats.update();
    EXPECT_DOUBLE_EQ(stats.hunger, 99.5);
    EXPECT_DOUBLE_EQ(stats.energy, 99.7);
    EXPECT_EQ(stats.happiness, 100);
    EXPECT_EQ(stats.last_update, clock.now);
    wait_for_the_soon_saves();
    EXPECT_DOUBLE_EQ(saved_entry("mochi")["hunger"].get<double>(), 99.5);
}

TEST_F(PetStatsTest, PetsSteppingTogetherAreSavedTogetherAMomentLater)
{
    // Fifty pets opened at once step on the same beat: one save, not fifty.
    PetStats mochi("mochi");
    PetStats crow("crow");
    clock.now += 60.1;
    mochi.update();
    crow.update();
    EXPECT_TRUE(read_data_file("preferences.json").isEmpty()) << "not yet";
    // The constructor must take waiting changes into account as well as the file; otherwise a
    // window opened in this short gap would start from the old 100 and could save it over the
    // step.
    EXPECT_DOUBLE_EQ(PetStats("crow").hunger, 99.5) << "a new window reads the waiting step";

    wait_for_the_soon_saves();
    EXPECT_DOUBLE_EQ(saved_entry("mochi")["hunger"].get<double>(), 99.5);
    EXPECT_DOUBLE_EQ(saved_entry("crow")["hunger"].get<double>(), 99.5);
}

// The first call takes one step and sets last_update to now, so the second finds no time gone by.
// An hour away costs 0.5 hunger, not 30.
TEST_F(PetStatsTest, OneStepPerCallHoweverLongTheGap)
{
    PetStats stats("mochi");
    clock.now += 3600;
    stats.update();
    stats.update();
    EXPECT_DOUBLE_EQ(stats.hunger, 99.5);
    EXPECT_DOUBLE_EQ(stats.energy, 99.7);
}

// 0.3 - 0.5 and 0.1 - 0.3 stop at 0. Happiness is lifted by 0.2 if it was below 80 before the
// step, so 79.9 may pass the limit and reach 80.1; from 80 on nothing is added.
TEST_F(PetStatsTest, StepClampsAtZeroAndLiftsHappinessOnlyBelowEighty)
{
    PetStats stats("mochi");
    stats.hunger = 0.3;
    stats.energy = 0.1;
    stats.happiness = 79.9;
    const auto step = [&] {
        clock.now += 60.1;
        stats.update();
    };

    step();
    EXPECT_EQ(stats.hunger, 0);
    EXPECT_EQ(stats.energy, 0);
    EXPECT_NEAR(stats.happiness, 80.1, 1e-9);
    step();
    EXPECT_NEAR(stats.happiness, 80.1, 1e-9);

    stats.happiness = 80;
    step();
    EXPECT_EQ(stats.happiness, 80);
}

// A meal gives 30 hunger and 10 happiness: 85 + 30 is held at 100, and later 10 + 30 gives 40.
// Five seconds is enough, 4.9 is not.
TEST_F(PetStatsTest, FeedingHasAFiveSecondCoolDownAndCapsAtHundred)
{
    PetStats stats("mochi");
    stats.hunger = 85;
    stats.happiness = 50;
    ASSERT_TRUE(stats.feed());
    EXPECT_EQ(stats.hunger, 100);
    EXPECT_EQ(stats.happiness, 60);
    EXPECT_EQ(stats.last_feed_time, clock.now);

    stats.hunger = 10;
    clock.now += 4.9;
    EXPECT_FALSE(stats.feed());
    EXPECT_EQ(stats.hunger, 10);
    EXPECT_EQ(saved_entry("mochi")["hunger"], 100.0) << "a refused feeding saves nothing";

    clock.now += 0.1;
    EXPECT_TRUE(stats.feed());
    EXPECT_EQ(stats.hunger, 40);
}

// The stamp is on disk as soon as feed returns, so a new object three seconds later is still
// refused, and five seconds after the meal it is not.
TEST_F(PetStatsTest, FeedingStampSurvivesARestart)
{
    ASSERT_TRUE(PetStats("mochi").feed());
    clock.now += 3;
    PetStats after_restart("mochi");
    EXPECT_FALSE(after_restart.feed());
    clock.now += 2;
    EXPECT_TRUE(after_restart.feed());
}

// A clock set back, before the start or while the pet runs, must not refuse
// every pat and meal for ever: a stamp in the future counts as now.
TEST_F(PetStatsTest, StampsInTheFutureCountAsNow)
{
    write_data_file("preferences.json",
                    R"({"pet_stats": {"mochi": {"last_pet_time": 5e6, "last_feed_time": 5e6}}})");
    PetStats stats("mochi");
    EXPECT_FALSE(stats.pet()) << "as if petted just now";
    EXPECT_FALSE(stats.feed());
    clock.now += 5;
    EXPECT_TRUE(stats.pet());
    EXPECT_TRUE(stats.feed());

    // Now the stamps in memory lie an hour ahead. The refused pat must itself pull its stamp back
    // to now; if it did nothing but refuse, the pat two seconds later would fail as well.
    clock.now -= 3600;
    EXPECT_FALSE(stats.pet());
    clock.now += 2;
    EXPECT_TRUE(stats.pet());

    // This call finds last_update ahead of the clock and resets it without taking a step: hunger
    // is 99.5 after the next one, not 99.
    stats.update();
    EXPECT_EQ(stats.last_update, clock.now);
    clock.now += 60.1;
    stats.update();
    EXPECT_DOUBLE_EQ(stats.hunger, 99.5) << "the minute counts from the set-back clock";
}

TEST_F(PetStatsTest, PettingHasATwoSecondCoolDownAndCountsOnlyAcceptedPats)
{
    PetStats stats("mochi");
    stats.happiness = 50;
    ASSERT_TRUE(stats.pet());
    EXPECT_EQ(stats.happiness, 65);
    EXPECT_EQ(stats.pet_count, 1);

    clock.now += 1.5;
    EXPECT_FALSE(stats.pet());
    EXPECT_EQ(stats.pet_count, 1);
    EXPECT_EQ(stats.happiness, 65);

    clock.now += 0.5;
    EXPECT_TRUE(stats.pet());
    EXPECT_EQ(stats.pet_count, 2);
    EXPECT_EQ(stats.happiness, 80);
    EXPECT_EQ(saved_entry("mochi")["pet_count"], 2);
}

// Play costs 15 energy and gives 20 happiness. The limit of 20 is included, so playing cannot
// bring energy below 5.
TEST_F(PetStatsTest, PlayNeedsTwentyEnergy)
{
    PetStats stats("mochi");
    stats.energy = 20;
    stats.happiness = 50;
    ASSERT_TRUE(stats.play());
    EXPECT_EQ(stats.energy, 5);
    EXPECT_EQ(stats.happiness, 70);
    wait_for_the_soon_saves(); // a pet's own play comes inside its tick
    EXPECT_EQ(saved_entry("mochi")["energy"], 5.0);

    stats.energy = 19.5;
    EXPECT_FALSE(stats.play());
    EXPECT_EQ(stats.energy, 19.5);
    EXPECT_EQ(stats.happiness, 70);
    EXPECT_EQ(saved_entry("mochi")["energy"], 5.0) << "a refused play saves nothing";
}

TEST_F(PetStatsTest, RestAddsTenEnergyUpToHundred)
{
    PetStats stats("mochi");
    stats.energy = 95;
    stats.rest();
    EXPECT_EQ(stats.energy, 100);
    wait_for_the_soon_saves();
    EXPECT_EQ(saved_entry("mochi")["energy"], 100.0);
}

// The first match wins: hunger below 20, then below 40, then energy below 30, and happiness after
// these. So 35 hunger with 10 energy is hungry, not tired, and 25 energy with 95 happiness is
// tired, not ecstatic.
TEST_F(PetStatsTest, MoodModifierFollowsNeedsBeforeFeelings)
{
    struct Row {
        double hunger, energy, happiness;
        std::optional<QString> mood;
    };
    const Row rows[] = {
        {15, 100, 95, "starving"},  {19.9, 100, 95, "starving"}, {20, 100, 95, "hungry"},
        {35, 10, 95, "hungry"},     {39.9, 100, 50, "hungry"},   {40, 100, 50, std::nullopt},
        {50, 25, 95, "tired"},      {50, 29.9, 50, "tired"},     {50, 30, 50, std::nullopt},
        {50, 50, 95, "ecstatic"},   {50, 50, 90, "content"},     {50, 50, 75, "content"},
        {50, 50, 70, std::nullopt}, {50, 50, 50, std::nullopt},  {50, 50, 30, std::nullopt},
        {50, 50, 25, "sad"},
    };
    PetStats stats("mochi");
    for (const Row &row : rows) {
        stats.hunger = row.hunger;
        stats.energy = row.energy;
        stats.happiness = row.happiness;
        EXPECT_EQ(stats.get_mood_modifier(), row.mood)
            << "hunger " << row.hunger << ", energy " << row.energy << ", happiness " << row.happiness;
    }
}

// Mochi's 10 is still unsaved when crow saves, and crow's save must not disturb it; mochi's own
// pat then brings the 10 to disk.
TEST_F(PetStatsTest, StatsOfOneTypeDoNotTouchAnother)
{
    PetStats mochi("mochi");
    PetStats crow("crow");
    mochi.hunger = 10;
    ASSERT_TRUE(crow.feed());
    ASSERT_TRUE(mochi.pet());
    EXPECT_EQ(saved_entry("crow")["hunger"], 100.0);
    EXPECT_EQ(saved_entry("mochi")["hunger"], 10.0);
    EXPECT_EQ(PetStats("mochi").hunger, 10);
}

TEST(PetRecordsTest, TheKthOpenPetOfATypeHasItsOwnRecord)
{
    struct Row {
        const char *type;
        QStringList open;
        const char *key;
    };
    // The lowest free number is taken, not the count plus one: with numbers 1 and 3 open, the new
    // pet gets 2. Number 1 is written without a suffix.
    for (const Row &row : {
             Row{"tiger_cat", {}, "tiger_cat"}, // the type's own record, as older versions kept it
             Row{"tiger_cat", {"tiger_cat"}, "tiger_cat#2"},
             Row{"tiger_cat", {"tiger_cat", "tiger_cat#2"}, "tiger_cat#3"},
             Row{"tiger_cat", {"mochi", "crow", "mochi#2"}, "tiger_cat"}, // other types count for nothing
             Row{"tiger_cat", {"tiger_cat#2"}, "tiger_cat"},              // the first closed: its record is free
             Row{"tiger_cat", {"tiger_cat", "tiger_cat#3"}, "tiger_cat#2"},
         }) {
        EXPECT_EQ(pet_records::key_for_new_pet(row.type, row.open), row.key) << row.open.join(", ").toStdString();
    }
    EXPECT_EQ(pet_records::record_key("crow", 1), "crow");
    EXPECT_EQ(pet_records::record_key("crow", 12), "crow#12");
    EXPECT_TRUE(pet_records::is_first_of_type("crow"));
    EXPECT_FALSE(pet_records::is_first_of_type("crow#2"));
}

TEST_F(PetStatsTest, TwoPetsOfOneTypeKeepEachOthersChanges)
{
    // Two tiger cats opened one after the other, each patted or fed, and
    // saved as the program ends, the second last.
    PetStats first(pet_records::key_for_new_pet("tiger_cat", {}));
    // The first pet's key counts as open, so this one gets tiger_cat#2; with an empty list both
    // would share one record and the later save would win.
    PetStats second(pet_records::key_for_new_pet("tiger_cat", {first.pet_id}));
    ASSERT_TRUE(first.pet());
    ASSERT_TRUE(second.feed());
    first.save_soon();
    second.save_soon();
    wait_for_the_soon_saves();

    // Opened again in the same order, each finds its own.
    const PetStats first_again(pet_records::key_for_new_pet("tiger_cat", {}));
    const PetStats second_again(pet_records::key_for_new_pet("tiger_cat", {first_again.pet_id}));
    EXPECT_EQ(first_again.pet_count, 1) << "the pat was kept";
    EXPECT_EQ(first_again.last_feed_time, 0);
    EXPECT_EQ(second_again.pet_count, 0);
    EXPECT_EQ(second_again.last_feed_time, clock.now) << "the meal was kept";
}

TEST_F(PetStatsTest, EachPetHasItsOwnNameAndTheOldSharedOneIsTheFirstOfATypes)
{
    struct Row {
        const char *preferences;
        const char *record;
        const char *name;
    };
    // A string in the record's own name wins, even an empty one. A name of another type, such as
    // 5, gives way to the shared pet_name, which serves the first of a type alone, so mochi#2 gets
    // nothing from Bo. A shared name that is not a string reads as empty.
    for (const Row &row : {
             Row{R"({"pet_name": "Bo"})", "mochi", "Bo"},
             Row{R"({"pet_name": "Bo"})", "mochi#2", ""},
             Row{R"({"pet_name": "Bo", "pet_stats": {"mochi": {"name": "Pip"}}})", "mochi", "Pip"},
             Row{R"({"pet_name": "Bo", "pet_stats": {"mochi": {"name": ""}}})", "mochi",
                 ""}, // cleared by the user
             Row{R"({"pet_name": "Bo", "pet_stats": {"mochi": {"name": 5}}})", "mochi", "Bo"},
             Row{R"({"pet_stats": {"mochi": {"name": "Pip"}, "mochi#2": {"name": "Two"}}})", "mochi#2", "Two"},
             Row{R"({"pet_name": ["Bo"]})", "mochi", ""},
         }) {
        SCOPED_TRACE(std::string(row.preferences) + " " + row.record);
        write_data_file("preferences.json", row.preferences);
        EXPECT_EQ(PetStats(row.record).name(), row.name);
    }
}

// Mochi is called Bo through the shared name, but saving its stats must not copy that into its own
// entry.
TEST_F(PetStatsTest, StatsSavesKeepTheNameAndWriteNoneWhereThereIsNone)
{
    write_data_file("preferences.json", R"({"pet_name": "Bo", "pet_stats": {"crow": {"name": 5}}})");
    PetStats mochi("mochi");
    PetStats crow("crow");
    ASSERT_TRUE(mochi.pet());
    ASSERT_TRUE(crow.pet());
    EXPECT_FALSE(saved_entry("mochi").contains("name")) << "the old shared name stays where it was";
    EXPECT_FALSE(saved_entry("crow").contains("name"))
        << "a damaged name is dropped, not kept aside at every save";
    EXPECT_EQ(read_json("preferences.json")["pet_name"], "Bo");

    // From here the name is the pet's own: a later stats save must carry it along, and a new
    // object must read Pip, not Bo.
    mochi.set_name("Pip");
    clock.now += 60.1;
    mochi.update();
    wait_for_the_soon_saves();
    EXPECT_EQ(saved_entry("mochi")["name"], "Pip");
    EXPECT_DOUBLE_EQ(saved_entry("mochi")["hunger"].get<double>(), 99.5);
    EXPECT_EQ(PetStats("mochi").name(), "Pip");
}

} // namespace
