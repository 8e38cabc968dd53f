// What may stand at a store's path besides a good record: something that is
// no file, a file far too large or too deep, values of the wrong type, a file
// the user may not read. Each store starts all the same, says what it did,
// keeps what was there, and loses nothing it could have read.
#include "persistence/pet_stats.h"
#include "persistence_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <sys/stat.h>

using test_support::data_folder;
using test_support::read_data_file;
using test_support::write_data_file;

namespace {

// A read that blocks (a FIFO opened for reading) ends the test program with
// a clear signal instead of hanging the suite.
class FailIfStuck {
public:
    // SIGALRM is left at its default action, which ends the process. A process has a single alarm,
    // so a guard inside another would cancel the outer one when it goes.
    FailIfStuck() { alarm(30); }
    ~FailIfStuck() { alarm(0); }
};

// One store as a program uses it: what it does at start, one change, and how
// that change shows in the file.
struct Store {
    // Name inside the data folder, not a full path.
    const char *file;
    // Must run before change: the progression store's change uses the object made here.
    std::function<void()> start;
    std::function<void()> change;
    std::function<bool(const JsonRecord &record)> holds_change;
};

// The fixture owns the objects that the stores' lambdas build through the captured this, so they
// are still there when change runs and when the file is checked afterwards.
class HostileFilesTest : public PersistenceTest {
protected:
    QString path(const char *file) const { return data_folder() + "/" + file; }

    std::unique_ptr<PetStats> stats;
    std::unique_ptr<ProgressionSystem> progression;

    const Store preferences_store{
        "preferences.json",
        [this] {
            stats = std::make_unique<PetStats>("mochi");
            EXPECT_EQ(stats->hunger, 100);
            // The rows with JSON text in them hold "last_pet": "crow", so a read that let one
            // through would show up here as a value.
            EXPECT_FALSE(preferences::get_last_pet().has_value());
        },
        [] { preferences::set_last_pet("crow"); },
        [](const JsonRecord &record) { return record.value("last_pet", "") == "crow"; },
    };
    const Store progression_store{
        "progression.json",
        [this] {
            // Without this the new handle would share the state of the round before, with its 15
            // XP, and never look at the file.
            ProgressionSystem::forget_loaded_state();
            progression = std::make_unique<ProgressionSystem>();
            EXPECT_EQ(progression->xp(), 0);
        },
        [this] { progression->add_reward(15, 20); },
        [](const JsonRecord &record) { return record["global"].value("coins", 0) == 20; },
    };
};

int permission_bits(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // 0100600 becomes 0600.
    return int(info.st_mode & 07777);
}

bool is_fifo(const QString &path)
{
    struct stat info {};
    // lstat looks at the path itself, without following a link or opening anything, so it can't
    // block on a FIFO.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST_F(HostileFilesTest, AnythingButAUsableRecordIsSetAsideWhole)
{
    // Well-formed apart from its depth. A parser that calls itself once per level could run out of
    // stack here, so the depth has to be noticed before that.
    const QByteArray deep =
        "{\"last_pet\": \"crow\", \"deep\": " + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}";
    // One kind of unusable thing: make puts it at the store's path, why is the reason expected
    // word for word in the output, and kept_as_it_was looks at the path it was moved to.
    struct Row {
        const char *what;
        std::function<void(const QString &path)> make;
        const char *why;
        std::function<bool(const QString &aside)> kept_as_it_was;
    };
    // The checks look at the thing that was moved, not at what it leads to: a link must still be a
    // link, and the folder must still have its content. Reading /dev/zero would never reach an
    // end, and opening a FIFO would wait for a writer.
    const Row rows[] = {
        {"nested 100,000 levels deep",
         [&](const QString &path) { write_data_file(QFileInfo(path).fileName(), deep); },
         "it is nested deeper than 64 levels",
         [&](const QString &aside) { return read_data_file(QFileInfo(aside).fileName()) == deep; }},
        {"a FIFO", [](const QString &path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         "it is not a regular file", is_fifo},
        {"a link to /dev/zero", [](const QString &path) { QFile::link("/dev/zero", path); },
         "it is not a regular file",
         [](const QString &aside) { return QFileInfo(aside).symLinkTarget() == "/dev/zero"; }},
        {"a link to nothing", [](const QString &path) { QFile::link(path + ".gone", path); },
         "it is not a regular file", [](const QString &aside) { return QFileInfo(aside).isSymLink(); }},
        {"a folder", [](const QString &path) { QDir().mkpath(path + "/inside"); }, "it is not a regular file",
         [](const QString &aside) { return QFileInfo(aside + "/inside").isDir(); }},
        {"larger than 4 MiB",
         [](const QString &path) {
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             // The file begins with a good record. The zero bytes after it would spoil it as JSON
             // too, so it is the expected reason that shows the size was what counted.
             file.write("{\"last_pet\": \"crow\"}");
             file.resize(64 * 1024 * 1024); // sparse: costs no disk
         },
         "it is larger than 4 MiB",
         [](const QString &aside) { return QFileInfo(aside).size() == 64 * 1024 * 1024; }},
    };
    // One alarm covers all twelve rounds, two stores with six rows each, so 30 seconds is the
    // limit for the whole loop.
    const FailIfStuck guard;
    for (const Store *store : {&preferences_store, &progression_store}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(store->file) + ", " + row.what);
            // An empty folder for each round, so that the name set aside starts again at
            // .broken-1.
            test_support::reset_data_folder();
            const QString file = path(store->file);
            const QString aside = file + ".broken-1";
            row.make(file);

            testing::internal::CaptureStdout();
            store->start();
            // The change has to create a new file at the path, which works only if the obstacle
            // was moved away and not just skipped.
            store->change();
            const std::string output = testing::internal::GetCapturedStdout();

            // The whole output is compared, so start and change together may report the event only
            // once.
            EXPECT_EQ(output, ("Kept " + file + " aside as " + aside + ": " + row.why + "\n").toStdString());
            EXPECT_TRUE(row.kept_as_it_was(aside));
            // isFile follows links and would accept a link to a regular file, hence the second
            // check.
            EXPECT_TRUE(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
            EXPECT_TRUE(store->holds_change(read_json(store->file)));
        }
    }
}

TEST_F(HostileFilesTest, NestingUpToTheLimitIsARecord)
{
    const int levels = json_file::MAX_NESTING;
    // The object is one level and the arrays are the other levels - 1, so the text sits exactly at
    // the limit: 1 + 63 for 64. The brackets inside the string must not count, or this would be
    // too deep.
    const QByteArray nested = "{\"last_pet\": \"crow\", \"deep\": " + QByteArray(levels - 1, '[') +
                              "\"[{ in a text\"" + QByteArray(levels - 1, ']') + "}";
    write_data_file("preferences.json", nested);
    EXPECT_EQ(preferences::get_last_pet(), QString("crow"));
    // One more array around it takes the same text a single level past the limit.
    EXPECT_EQ(json_file::parse("[" + nested + "]").status, json_file::ReadStatus::Damaged);
}

// Values of the wrong type or out of range are replaced when the store
// writes its own again; the file as it was is copied aside first, once.
TEST_F(HostileFilesTest, ReplacedValuesAreCopiedAsideOnceAndTheValidOnesKept)
{
    // One damaged file: start_and_change checks what the store makes of the content and then
    // writes, and check looks at the record that was written.
    struct Row {
        const char *file;
        QByteArray content;
        std::function<void()> start_and_change;
        std::function<void(const JsonRecord &record)> check;
    };
    const Row rows[] = {
        {"progression.json",
         R"({"global": {"xp": "1234", "level": 99, "coins": 40, "unlocked_pets": ["mochi", 7, "black_cat"]},
             "extra": [1]})",
         [this] {
             progression = std::make_unique<ProgressionSystem>();
             // A number given as text is not converted: "1234" reads as 0. The level of 99 is
             // brought down to the highest one, and the 7 among the pets is dropped.
             EXPECT_EQ(progression->xp(), 0);
             EXPECT_EQ(progression->level(), MAX_LEVEL);
             EXPECT_EQ(progression->coins(), 40);
             EXPECT_TRUE(progression->is_unlocked("black_cat"));
             progression->add_reward(15, 20);
             // The second reward finds a file already repaired by the first, so it must not cause
             // another copy. The coins go 40 + 20 + 20 = 80, and the XP starts from 0 and ends at
             // 30.
             progression->add_reward(15, 20);
         },
         [](const JsonRecord &record) {
             EXPECT_EQ(record["global"]["coins"], 80);
             EXPECT_EQ(record["global"]["xp"], 30);
             EXPECT_EQ(record["global"]["unlocked_pets"], JsonRecord::parse(R"(["mochi", "black_cat"])"));
             // A member the store doesn't know is carried over as it was.
             EXPECT_EQ(record["extra"], JsonRecord::parse("[1]"));
         }},
        {"preferences.json",
         R"({"pet_stats": {"mochi": {"hunger": -1e308, "happiness": "x", "energy": 20, "pet_count": 4}},
             "pet_name": "Bo"})",
         [this] {
             stats = std::make_unique<PetStats>("mochi");
             // A number out of range goes to the nearest bound, while a value of the wrong type
             // falls back to the default of 100.
             EXPECT_EQ(stats->hunger, 0);
             EXPECT_EQ(stats->happiness, 100);
             EXPECT_TRUE(stats->pet());
             // Gets past the cool-down, so both pats are accepted and the count goes from 4 to 6.
             clock.now += 2;
             EXPECT_TRUE(stats->pet());
         },
         [](const JsonRecord &record) {
             EXPECT_EQ(record["pet_stats"]["mochi"]["hunger"], 0.0);
             EXPECT_EQ(record["pet_stats"]["mochi"]["energy"], 20.0);
             EXPECT_EQ(record["pet_stats"]["mochi"]["pet_count"], 6);
             EXPECT_EQ(record["pet_name"], "Bo");
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        test_support::reset_data_folder();
        // Comes before the row builds its handle, which would otherwise take the state left in
        // memory and not the content written below.
        ProgressionSystem::forget_loaded_state();
        write_data_file(row.file, row.content);
        const QString file = path(row.file);

        testing::internal::CaptureStdout();
        row.start_and_change();
        const std::string output = testing::internal::GetCapturedStdout();

        EXPECT_EQ(output, ("Kept a copy of " + file + " as " + file +
                           ".broken-1: it held values of the wrong type or out of range\n")
                              .toStdString());
        // The copy holds the bytes from before the first write, so nothing that was replaced is
        // lost.
        EXPECT_EQ(read_data_file(QString(row.file) + ".broken-1"), row.content);
        EXPECT_FALSE(QFileInfo::exists(file + ".broken-2"));
        row.check(read_json(row.file));
    }
}

TEST_F(HostileFilesTest, AChangeThatLeavesDamagedValuesAloneKeepsNoCopy)
{
    // Two damaged values, neither of them in the member that set_last_pet writes. A copy is due
    // only when a damaged value is about to be replaced.
    const QByteArray content = R"({"pet_stats": {"mochi": {"hunger": "full"}}, "animation_speed": "fast"})";
    write_data_file("preferences.json", content);
    testing::internal::CaptureStdout();
    preferences::set_last_pet("crow");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(QFileInfo::exists(path("preferences.json.broken-1")));
    EXPECT_EQ(read_json("preferences.json")["pet_stats"]["mochi"]["hunger"], "full");
}

// A file the user may not read is no damaged file: it stays as it is, the
// program says so once and plays on, and what it earned meanwhile lands on
// top of the old content once the file can be read again.
TEST_F(HostileFilesTest, AFileThatCannotBeReadIsNeverSavedOver)
{
    struct Row {
        const char *file;
        QByteArray content;
        std::function<void()> start_and_change;
        std::function<void(const JsonRecord &record)> check_after;
    };
    const Row rows[] = {
        {"progression.json", R"({"global": {"xp": 500, "coins": 40}})",
         [this] {
             progression = std::make_unique<ProgressionSystem>();
             progression->add_reward(15, 20);
             progression->add_reward(15, 20);
             // These are the 20 + 20 just earned, counted from zero. They only happen to equal the
             // 40 in the file, which could not be read; the two add up to 80 once it can be.
             EXPECT_EQ(progression->coins(), 40) << "the gains count in this program at once";
             EXPECT_TRUE(progression->has_unsaved_changes());
         },
         [](const JsonRecord &record) {
             EXPECT_EQ(record["global"]["xp"], 530);
             EXPECT_EQ(record["global"]["coins"], 80);
         }},
        {"preferences.json", R"({"last_pet": "mochi", "pet_name": "Bo"})",
         [] {
             EXPECT_FALSE(preferences::get_last_pet().has_value());
             preferences::set_last_pet("crow");
             // The change is still waiting in memory, and the getter already answers with it.
             EXPECT_EQ(preferences::get_last_pet(), QString("crow"));
         },
         [](const JsonRecord &record) {
             EXPECT_EQ(record["last_pet"], "crow");
             EXPECT_EQ(record["pet_name"], "Bo");
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        test_support::reset_data_folder();
        ProgressionSystem::forget_loaded_state();
        write_data_file(row.file, row.content);
        const QString file = path(row.file);
        // An empty set of permissions is mode 0: not even the owner may read the file.
        QFile::setPermissions(file, QFileDevice::Permissions());

        testing::internal::CaptureStdout();
        {
            // Limited to this block, so that the checks after it run with the process's usual
            // rights again.
            const WithoutPermissionOverride as_a_user;
            if (QFile(file).open(QIODevice::ReadOnly)) {
                // The capture must end before the skip leaves the test, because gtest allows only
                // one at a time and the next test to start one would abort.
                testing::internal::GetCapturedStdout();
                GTEST_SKIP() << "file permissions do not bind this process";
            }
            row.start_and_change();
        }
        const std::string output = testing::internal::GetCapturedStdout();

        EXPECT_EQ(
            output,
            ("Cannot read " + file + " (Permission denied); running without saving over it\n").toStdString());
        EXPECT_EQ(permission_bits(file), 0);
        EXPECT_EQ(read_data_file(row.file), row.content);
        // The file is alone in its folder: no copy set aside and no lock left behind. QDir::System
        // makes special files and broken links show up as well.
        EXPECT_EQ(QDir(data_folder()).entryList(QDir::Files | QDir::System), QStringList{row.file});

        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Set only by the progression row, so it also tells which store is to save. The update in
        // the other branch changes nothing itself and is there to write the waiting change.
        if (progression)
            progression->save_progression();
        else
            preferences::update([](JsonRecord &) { return Repair::None; });
        row.check_after(read_json(row.file));
        // Without this the preferences row would find the old handle, save progression instead,
        // and leave its own change waiting.
        progression.reset();
    }
}

TEST_F(HostileFilesTest, ALockPathThatIsNoFileIsSetAsideAndTheChangeSaved)
{
    const QString lock = path("preferences.json.lock");
    ::mkfifo(QFile::encodeName(lock).constData(), 0600);
    // Opening a FIFO can block for good, and taking the lock must not get stuck on it.
    const FailIfStuck guard;
    testing::internal::CaptureStdout();
    preferences::set_last_pet("crow");
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        ("Kept " + lock + " aside as " + lock + ".broken-1: a lock file must be a regular file\n").toStdString());
    // The lock path was cleared and the lock taken within the same call, so no second try is
    // needed.
    EXPECT_EQ(read_json("preferences.json")["last_pet"], "crow");
}

} // namespace
