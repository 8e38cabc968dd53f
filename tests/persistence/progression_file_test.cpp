// What "progression.json" may hold after a crash, a full disk or a hand edit,
// and that none of it crashes the program or loses what was there.
#include "persistence_test.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using test_support::read_data_file;
using test_support::write_data_file;

namespace {

class ProgressionFileTest : public PersistenceTest {
protected:
    // Parses the file again on each call, so it shows what reached the disk and not what a handle
    // holds in memory.
    JsonRecord saved() { return read_json("progression.json"); }
};

TEST_F(ProgressionFileTest, UnreadableFileIsKeptAsideByteForByteAndAFreshStateWritten)
{
    // The last sample gives its length because a plain C string would end at the zero byte,
    // leaving a valid object with 7 coins. The bytes after the zero are what make it unreadable,
    // and they must survive in the copy too.
    const QByteArray contents[] = {
        "{\"global\": {\"xp\": 900, \"coins\": 40", // cut off mid-write
        "[]",
        "\"global\"",
        "",
        QByteArray("{\"global\": {\"coins\": 7}}\0garbage", 33),
    };
    for (const QByteArray &content : contents) {
        SCOPED_TRACE(content.toStdString());
        test_support::reset_data_folder();
        // Loaded state outlives its handle, so clearing the folder is not enough: without this,
        // the next handle could go on with the previous round's state instead of reading the new
        // file.
        ProgressionSystem::forget_loaded_state();
        write_data_file("progression.json", content);

        // Nothing below asks for a save, so making a handle and reading from it must be enough to
        // move the bad file aside and write a fresh one.
        const ProgressionSystem progression;
        EXPECT_EQ(progression.coins(), 0);
        EXPECT_EQ(progression.level(), 1);
        EXPECT_EQ(saved()["global"]["unlocked_pets"], JsonRecord::parse(R"(["mochi"])"));
        // The empty sample has no bytes to compare, so the existence of its copy is checked
        // separately.
        EXPECT_TRUE(QFileInfo::exists(test_support::data_folder() + "/progression.json.broken-1"));
        EXPECT_EQ(read_data_file("progression.json.broken-1"), content);
    }
}

TEST_F(ProgressionFileTest, GlobalThatIsNotAnObjectIsReplacedAndTheRestKept)
{
    // "global" is a number, then an array, then absent. The array holds "xp" and 900 side by side,
    // which must not be taken for 900 XP.
    for (const char *content :
         {R"({"settings": {"theme": "dark"}, "global": 5})",
          R"({"settings": {"theme": "dark"}, "global": ["xp", 900]})", R"({"settings": {"theme": "dark"}})"}) {
        SCOPED_TRACE(content);
        test_support::reset_data_folder();
        ProgressionSystem::forget_loaded_state();
        write_data_file("progression.json", content);

        const ProgressionSystem progression;
        EXPECT_EQ(progression.xp(), 0);
        EXPECT_TRUE(progression.is_unlocked("mochi"));
        const JsonRecord file = saved();
        EXPECT_EQ(file.begin().key(), "settings");
        EXPECT_EQ(file["settings"], JsonRecord::parse(R"({"theme": "dark"})"));
        // A member that none of the samples had shows that a complete fresh "global" was written,
        // not just the values that were read.
        EXPECT_EQ(file["global"]["total_playtime"], 0);
    }
}

TEST_F(ProgressionFileTest, UnknownMembersSurviveEverySaveInTheirPlace)
{
    // Unknown members stand before, inside and after the known ones, so losing or moving one shows
    // up whichever part of the file is rebuilt.
    write_data_file("progression.json", R"({"before": 1, "global": {"badge": "gold", "xp": 10, "level": 1,
        "coins": 5, "unlocked_items": [], "unlocked_pets": ["mochi"], "last_daily_bonus": "2026-12-14",
        "total_playtime": 77, "extra": {"a": [1]}}, "after": "x"})");
    ProgressionSystem progression;
    progression.add_coins(1);

    const JsonRecord expected =
        JsonRecord::parse(R"({"before": 1, "global": {"badge": "gold", "xp": 10, "level": 1,
        "coins": 6, "unlocked_items": [], "unlocked_pets": ["mochi"], "last_daily_bonus": "2026-12-14",
        "total_playtime": 77, "extra": {"a": [1]}}, "after": "x"})");
    EXPECT_EQ(saved(), expected);
    // Comparing the text as well as the values also fixes the order of the members and the layout.
    EXPECT_EQ(read_data_file("progression.json").toStdString(), json_file::serialise(expected));
}

TEST_F(ProgressionFileTest, MissingMembersTakeTheFreshValues)
{
    // By the table 120 XP would be level 2, but a missing level reads as 1 and is not worked out
    // from the XP on loading.
    write_data_file("progression.json", R"({"global": {"xp": 120}})");
    ProgressionSystem progression;
    EXPECT_EQ(progression.xp(), 120);
    EXPECT_EQ(progression.level(), 1);
    EXPECT_EQ(progression.coins(), 0);
    EXPECT_TRUE(progression.is_unlocked("BlueBall-Sheet.png"));
    EXPECT_TRUE(progression.is_unlocked("mochi"));
    // The bonus of 100 XP and 50 coins brings the XP to 220. That gain recalculates the level,
    // which is why the file below says 2.
    EXPECT_TRUE(progression.check_daily_bonus());

    const JsonRecord global = saved()["global"];
    EXPECT_EQ(global, JsonRecord::parse(R"({"xp": 220, "level": 2, "coins": 50,
        "unlocked_items": ["BlueBall-Sheet.png", "CatBedPink.png", "Mochi.png"], "unlocked_pets": ["mochi"],
        "last_daily_bonus": "2026-12-15", "total_playtime": 0})"));
}

TEST_F(ProgressionFileTest, WrongTypedMembersReadAsDefaults)
{
    // The members are present but have the wrong type, and "unlocked_pets" is a real list in which
    // only "crow" is text.
    write_data_file("progression.json", R"({"global": {"xp": "lots", "level": "max", "coins": {"gold": 1},
        "unlocked_items": "everything", "unlocked_pets": ["crow", 7, null, ["black_cat"]],
        "last_daily_bonus": 20261215}})");
    ProgressionSystem progression;
    EXPECT_EQ(progression.xp(), 0);
    EXPECT_EQ(progression.level(), 1);
    EXPECT_EQ(progression.coins(), 0);
    // A list of the wrong type reads as empty, unlike a missing one, which is filled with the free
    // items.
    EXPECT_FALSE(progression.is_unlocked("BlueBall-Sheet.png")) << "a list that is not a list holds nothing";
    EXPECT_TRUE(progression.is_unlocked("crow"));
    // The name sits in a nested list, which is skipped and not flattened.
    EXPECT_FALSE(progression.is_unlocked("black_cat"));
    EXPECT_TRUE(progression.check_daily_bonus()) << "a date that is not a text counts as none";
}

TEST_F(ProgressionFileTest, OddNumbersAreReadSensibly)
{
    struct Row {
        const char *global;
        long long xp;
        int level;
        long long coins;
    };
    // Fractions are cut off, so 150.7 becomes 150. Negative tallies become 0, and levels are held
    // between 1 and MAX_LEVEL. The last row has 2^64-1, too big for a signed 64-bit number, and
    // 1e300; both stop at MAX_COUNT.
    const Row rows[] = {
        {R"({"xp": 150.7, "level": 2.9, "coins": 12.5})", 150, 2, 12},
        {R"({"xp": -40, "level": -3, "coins": -5})", 0, 1, 0},
        {R"({"xp": 10, "level": 0, "coins": 0})", 10, 1, 0},
        {R"({"xp": 10, "level": 99, "coins": 0})", 10, MAX_LEVEL, 0},
        {R"({"xp": 18446744073709551615, "level": 12, "coins": 1e300})", json_value::MAX_COUNT, 12,
         json_value::MAX_COUNT},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.global);
        test_support::reset_data_folder();
        ProgressionSystem::forget_loaded_state();
        write_data_file("progression.json", QByteArray("{\"global\": ") + row.global + "}");

        ProgressionSystem progression;
        EXPECT_EQ(progression.xp(), row.xp);
        EXPECT_EQ(progression.level(), row.level);
        EXPECT_EQ(progression.coins(), row.coins);
        // The level and the XP may disagree here, as with level 12 at 10 XP, and the percentage
        // must still stay from 0 to 100.
        EXPECT_GE(progression.get_xp_progress(), 0);
        EXPECT_LE(progression.get_xp_progress(), 100);
        EXPECT_GE(progression.get_xp_for_next_level(), 0);
        progression.add_reward(100, 100);
        // A tally of 150 grows to 250, while one already at MAX_COUNT stays there instead of
        // overflowing.
        EXPECT_EQ(progression.xp(), std::min(row.xp + 100, json_value::MAX_COUNT)) << "tallies stay in range";
        EXPECT_EQ(progression.coins(), std::min(row.coins + 100, json_value::MAX_COUNT));
    }
}

TEST_F(ProgressionFileTest, FailedSaveKeepsTheFileAndTheGainWhichTheNextSaveWrites)
{
    JsonRecord padded = JsonRecord::parse(R"({"global": {"coins": 10}})");
    padded["notes"] = std::string(5000, 'n'); // bigger than the writes allowed below
    write_data_file("progression.json", QByteArray::fromStdString(json_file::serialise(padded)));
    // Taken before the handle exists, so the later comparison covers loading as well as the failed
    // save.
    const QByteArray before = read_data_file("progression.json");
    ProgressionSystem progression;

    testing::internal::CaptureStdout();
    {
        FileSizeLimit disk_full_after(4096);
        progression.add_coins(5);
    }
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(output.rfind("Failed to save progression: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(read_data_file("progression.json"), before);
    EXPECT_EQ(QDir(test_support::data_folder()).entryList(QDir::Files), QStringList{"progression.json"});
    // The 10 stored coins plus the 5 gained stay in memory although the disk still says 10.
    EXPECT_EQ(progression.coins(), 15);

    // 15 plus 1 gives 16. A state reloaded from the old file after the failure would have ended at
    // 11.
    progression.add_coins(1);
    EXPECT_EQ(saved()["global"]["coins"], 16);
    EXPECT_EQ(saved()["notes"], padded["notes"]);
}

} // namespace
