#include "persistence/preferences.h"
#include "persistence_test.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using test_support::read_data_file;
using test_support::write_data_file;

namespace {

class PreferencesTest : public PersistenceTest {};

TEST_F(PreferencesTest, NoFileReadsAsEmptyAndTheFolderAlreadyExists)
{
    EXPECT_TRUE(QFileInfo(preferences::get_app_data_dir()).isDir());
    EXPECT_EQ(preferences::get_app_data_dir(), test_support::data_folder());
    EXPECT_EQ(preferences::load_preferences(), JsonRecord::object());
    EXPECT_FALSE(preferences::get_last_pet().has_value());
}

TEST_F(PreferencesTest, FileIsWrittenInOrderWithTwoSpacesEscapedAndNoFinalNewline)
{
    JsonRecord record = JsonRecord::object();
    // "zeta" goes in before "alpha", so a writer that sorted its keys would fail the exact
    // comparison below.
    record["zeta"] = 1;
    record["pet_name"] = "Zoë 🐱";
    record["pet_stats"]["mochi"]["hunger"] = 99.5;
    record["pet_stats"]["mochi"]["pet_count"] = 3;
    record["alpha"] = JsonRecord::array({true, nullptr});
    preferences::save_preferences(record);

    EXPECT_EQ(read_data_file("preferences.json").toStdString(), "{\n"
                                                                "  \"zeta\": 1,\n"
                                                                "  \"pet_name\": \"Zo\\u00eb \\ud83d\\udc31\",\n"
                                                                "  \"pet_stats\": {\n"
                                                                "    \"mochi\": {\n"
                                                                "      \"hunger\": 99.5,\n"
                                                                "      \"pet_count\": 3\n"
                                                                "    }\n"
                                                                "  },\n"
                                                                "  \"alpha\": [\n"
                                                                "    true,\n"
                                                                "    null\n"
                                                                "  ]\n"
                                                                "}");
    const JsonRecord reread = preferences::load_preferences();
    EXPECT_EQ(reread, record);
    EXPECT_EQ(reread["pet_name"].get<std::string>(), "Zoë 🐱");
}

TEST_F(PreferencesTest, SetLastPetKeepsEveryOtherKeyInItsPlace)
{
    // "last_pet" stands third of four keys, so removing it and appending it again would show as a
    // changed order.
    write_data_file("preferences.json", R"({"pet_stats": {"crow": {"hunger": 12.25}}, "pet_name": "Nöri",
                                            "last_pet": "mochi", "future_key": [1, 2]})");
    preferences::set_last_pet("crow");

    EXPECT_EQ(preferences::get_last_pet(), QString("crow"));
    const JsonRecord record = read_json("preferences.json");
    JsonRecord expected = JsonRecord::parse(R"({"pet_stats": {"crow": {"hunger": 12.25}}, "pet_name": "Nöri",
                                                "last_pet": "crow", "future_key": [1, 2]})");
    EXPECT_EQ(record, expected);
    EXPECT_EQ(record.begin().key(), "pet_stats");
}

TEST_F(PreferencesTest, LastPetOfAnotherTypeReadsAsNothing)
{
    // The file is a valid object and only the member has the wrong type, so a number must not be
    // turned into the text "42".
    write_data_file("preferences.json", R"({"last_pet": 42})");
    EXPECT_FALSE(preferences::get_last_pet().has_value());
}

TEST_F(PreferencesTest, OpenPetsGoAfterTheOlderKeysAndReadBackInOrder)
{
    write_data_file("preferences.json", R"({"last_pet": "crow", "pet_stats": {}})");
    preferences::set_open_pets_soon({"crow", "mochi", "crow"});
    ASSERT_TRUE(preferences::save_waiting_changes(std::chrono::milliseconds(100)));

    const JsonRecord record = read_json("preferences.json");
    EXPECT_EQ(record, JsonRecord::parse(
                          R"({"last_pet": "crow", "pet_stats": {}, "open_pets": ["crow", "mochi", "crow"]})"));
    EXPECT_EQ(std::prev(record.end()).key(), "open_pets");
    EXPECT_EQ(preferences::get_open_pets(), QStringList({"crow", "mochi", "crow"}));
}

TEST_F(PreferencesTest, ADamagedOpenPetsListKeepsWhatIsTextAndIsRepairedAside)
{
    struct Case {
        const char *stored;
        QStringList read;
    };
    for (const Case &c : {Case{R"({"open_pets": "mochi"})", {}}, Case{R"({"open_pets": {"a": "crow"}})", {}},
                          Case{R"({"open_pets": ["crow", 7, null, ["mochi"], "mochi"]})", {"crow", "mochi"}}}) {
        SCOPED_TRACE(c.stored);
        test_support::reset_data_folder();
        write_data_file("preferences.json", c.stored);
        EXPECT_EQ(preferences::get_open_pets(), c.read);
    }
    // A value that is no list at all is copied aside before it is replaced.
    test_support::reset_data_folder();
    write_data_file("preferences.json", R"({"open_pets": "mochi"})");
    preferences::set_open_pets_soon({"crow"});
    ASSERT_TRUE(preferences::save_waiting_changes(std::chrono::milliseconds(100)));
    EXPECT_EQ(preferences::get_open_pets(), QStringList({"crow"}));
    EXPECT_EQ(read_data_file("preferences.json.broken-1"), QByteArray(R"({"open_pets": "mochi"})"));
}

// A file we cannot understand reads as empty, and the next save keeps the
// old bytes aside instead of destroying them.
TEST_F(PreferencesTest, UnreadableFileReadsAsEmptyAndIsKeptAsideOnTheNextSave)
{
    // The samples are an object cut short, an array, a bare string and bytes that are not UTF-8.
    // The middle two are valid JSON and are still refused, because preferences must be an object.
    for (const QByteArray &content : {QByteArray("{\"last_pet\": \"crow\""), QByteArray("[]"),
                                      QByteArray("\"mochi\""), QByteArray("\xff\xfe{}")}) {
        SCOPED_TRACE(content.toStdString());
        // Emptying the folder lets the aside number start at 1 again in this round.
        test_support::reset_data_folder();
        write_data_file("preferences.json", content);

        EXPECT_EQ(preferences::load_preferences(), JsonRecord::object());
        EXPECT_FALSE(preferences::get_last_pet().has_value());
        preferences::set_last_pet("crow");

        EXPECT_EQ(read_json("preferences.json"), JsonRecord::parse(R"({"last_pet": "crow"})"));
        EXPECT_EQ(read_data_file("preferences.json.broken-1"), content);
    }
}

TEST_F(PreferencesTest, EachBrokenFileGetsAnAsideNameOfItsOwn)
{
    // Bare words are not JSON, so both planted files count as broken, and the second must not
    // overwrite the first one's copy.
    write_data_file("preferences.json", "first");
    preferences::set_last_pet("crow");
    write_data_file("preferences.json", "second");
    preferences::set_last_pet("mochi");

    EXPECT_EQ(read_data_file("preferences.json.broken-1"), "first");
    EXPECT_EQ(read_data_file("preferences.json.broken-2"), "second");
    EXPECT_EQ(preferences::get_last_pet(), QString("mochi"));
}

TEST_F(PreferencesTest, FailedSaveLeavesTheOldFileWholeAndSaysSo)
{
    write_data_file("preferences.json", R"({"last_pet": "mochi"})");
    JsonRecord record = preferences::load_preferences();
    // The 20000 characters push the new text well past the 4096 bytes allowed below, so the write
    // has to fail partway.
    record["pet_name"] = std::string(20000, 'x');

    // Output is captured around the inner block, and the block confines the size limit to the one
    // save.
    testing::internal::CaptureStdout();
    {
        FileSizeLimit disk_full_after(4096);
        preferences::save_preferences(record);
    }
    const std::string output = testing::internal::GetCapturedStdout();

    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the output begins with this text.
    EXPECT_EQ(output.rfind("Failed to save preferences: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(read_data_file("preferences.json"), R"({"last_pet": "mochi"})");
    // The old file was readable, so neither a ".broken" copy nor a half-written file may appear
    // beside it.
    EXPECT_EQ(QDir(test_support::data_folder()).entryList(QDir::Files), QStringList{"preferences.json"})
        << "no temporary file is left behind";
}

} // namespace
