// Two programs on one home folder, a lock held by someone else, a lock left
// by a program that died: every change lands, once, and none undoes another.
#include "persistence/pet_stats.h"
#include "persistence_test.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

using test_support::data_folder;
using test_support::write_data_file;

namespace {

class ConcurrentWritersTest : public PersistenceTest {
protected:
    JsonRecord saved_global() { return read_json("progression.json")["global"]; }

    // A second program's view: a state of its own, read from the disk now.
    static ProgressionSystem another_program()
    {
        // Forgetting the loaded state makes the next handle read the file again. Handles made
        // before keep the state they hold, so one process can play two programs.
        ProgressionSystem::forget_loaded_state();
        return ProgressionSystem();
    }

    static QString lock_path(const char *file) { return data_folder() + "/" + file + ".lock"; }
};

TEST_F(ConcurrentWritersTest, TwoProgramsKeepEveryGainOfBoth)
{
    ProgressionSystem first;
    ProgressionSystem second = another_program();

    first.add_reward(15, 20);
    second.add_reward(25, 32);
    first.add_xp(2);
    first.add_coins(4);
    EXPECT_TRUE(second.check_daily_bonus());
    // The refused call also brings this handle up to date: the bonus of 100 XP and 50 coins was
    // written after its last change, when it knew of 42 XP, yet it reports 142 below.
    EXPECT_FALSE(first.check_daily_bonus()) << "the other program had today's bonus already";

    EXPECT_EQ(saved_global()["xp"], 15 + 25 + 2 + 100);
    EXPECT_EQ(saved_global()["coins"], 20 + 32 + 4 + 50);
    EXPECT_EQ(saved_global()["level"], 2);
    EXPECT_EQ(first.xp(), 142) << "each program takes on what is on disk with its own change";
    EXPECT_EQ(first.coins(), 106);
}

TEST_F(ConcurrentWritersTest, CoinsAreSpentOnceWhenTwoProgramsSpendThem)
{
    write_data_file("progression.json", R"({"global": {"xp": 450, "level": 4, "coins": 150}})");
    ProgressionSystem first;
    ProgressionSystem second = another_program();

    // The pet costs 100 of the 150 coins. The second handle still remembers 150 and no pet, so
    // only a fresh look at the disk can refuse it and leave it at 50.
    EXPECT_TRUE(first.unlock_with_coins("black_cat"));
    EXPECT_FALSE(second.unlock_with_coins("black_cat")) << "bought already, by the other program";
    EXPECT_EQ(second.coins(), 50);
    EXPECT_TRUE(second.is_unlocked("black_cat"));

    EXPECT_TRUE(second.spend_coins(30));
    // This handle last saw 50 coins, enough for 40. It must be refused from the 50 - 30 = 20 on
    // disk.
    EXPECT_FALSE(first.spend_coins(40)) << "only 20 left on disk";
    EXPECT_EQ(first.coins(), 20);
    EXPECT_EQ(saved_global()["coins"], 20);
    EXPECT_EQ(saved_global()["unlocked_pets"], JsonRecord::parse(R"(["mochi", "black_cat"])"));
}

TEST_F(ConcurrentWritersTest, StatsAndLastPetFromTwoProgramsBothStay)
{
    // This object is older than the two changes that follow it, so its second pat shows that a
    // save merges into the file instead of writing back an old picture of it.
    PetStats mochi("mochi");
    ASSERT_TRUE(mochi.pet());
    preferences::set_last_pet("crow"); // the other program switches its pet
    PetStats crow("crow");
    ASSERT_TRUE(crow.feed());
    // A pat is refused within two seconds of the last one. Crow's meal stamp therefore ends up two
    // seconds behind the clock.
    clock.now += 2;
    ASSERT_TRUE(mochi.pet());

    const JsonRecord saved = read_json("preferences.json");
    EXPECT_EQ(saved["last_pet"], "crow");
    EXPECT_EQ(saved["pet_stats"]["mochi"]["pet_count"], 2);
    EXPECT_EQ(saved["pet_stats"]["crow"]["last_feed_time"], clock.now - 2);
}

// The other program, a process of its own on this HOME (second_program/),
// stepped one command at a time: each command is done, its answer read,
// before the next step of either program, so the order of their saves is
// the test's and never the machine's.
class SecondProgram {
public:
    SecondProgram()
    {
        process_.setProgram(STORE_SECOND_PROGRAM);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        first_answer_ = next_answer();
    }
    ~SecondProgram()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(-1);
    }
    SecondProgram(const SecondProgram &) = delete;
    SecondProgram &operator=(const SecondProgram &) = delete;

    // "ready <xp> <coins>" once it has read the store.
    const QString &first_answer() const { return first_answer_; }
    QString ask(const QString &command)
    {
        process_.write((command + "\n").toUtf8());
        return next_answer();
    }
    // Ends it without letting go of what it holds.
    bool die()
    {
        process_.write("die\n");
        process_.closeWriteChannel();
        return process_.waitForFinished(-1) && process_.exitStatus() == QProcess::NormalExit;
    }

private:
    // Waits for as long as the answer takes; a program that ended says so.
    QString next_answer()
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(-1))
                return "ended: " + process_.errorString();
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
    QString first_answer_;
};

// Turn by turn, each program saves over a file the other changed since it
// last read it: a program that wrote its own copy back would undo the
// other's rewards.
TEST_F(ConcurrentWritersTest, TwoProgramsTakingTurnsLoseNoReward)
{
    constexpr int TURNS = 20;
    ProgressionSystem mine;
    SecondProgram other;
    ASSERT_EQ(other.first_answer(), "ready 0 0");

    for (int turn = 1; turn <= TURNS; ++turn) {
        mine.add_reward(1, 2);
        ASSERT_FALSE(mine.has_unsaved_changes());
        ASSERT_EQ(mine.xp(), 1 + 4 * (turn - 1)) << "turn " << turn;
        ASSERT_EQ(other.ask("reward 3 4"), QString("saved %1 %2").arg(4 * turn).arg(6 * turn));
    }

    EXPECT_EQ(saved_global()["xp"], 4 * TURNS);
    EXPECT_EQ(saved_global()["coins"], 6 * TURNS);
    EXPECT_EQ(saved_global()["level"], ProgressionSystem::calculate_level(4 * TURNS));
}

// A reward made while the other program holds the lock waits, and lands
// with the next save once it has let go; the other's own reward stays.
TEST_F(ConcurrentWritersTest, ARewardWaitingForTheOtherProgramsLockLandsAfterIt)
{
    ProgressionSystem mine;
    SecondProgram other;
    ASSERT_EQ(other.ask("reward 10 20"), "saved 10 20");
    ASSERT_EQ(other.ask("hold"), "held 10 20");

    mine.add_reward(5, 6);
    EXPECT_TRUE(mine.has_unsaved_changes());
    EXPECT_EQ(mine.xp(), 5) << "it counts at once, on the record as this program last read it";
    EXPECT_EQ(saved_global()["xp"], 10);

    ASSERT_EQ(other.ask("release"), "released 10 20");
    mine.save_progression();
    EXPECT_FALSE(mine.has_unsaved_changes());
    EXPECT_EQ(mine.xp(), 15) << "and takes on the other's reward with its save";
    EXPECT_EQ(saved_global()["xp"], 15);
    EXPECT_EQ(saved_global()["coins"], 26);
    EXPECT_EQ(other.ask("reward 1 1"), "saved 16 27");
}

// While another holds the lock, changes wait in memory, count at once, and
// land with the next save once the lock is free.
TEST_F(ConcurrentWritersTest, ChangesWaitingForAHeldLockLandLater)
{
    ProgressionSystem progression;
    PetStats stats("mochi");
    const QByteArray progression_before = test_support::read_data_file("progression.json");
    {
        // A second QLockFile on the same path is refused even within one process, so these two
        // stand in for another program. They let go at the end of the block.
        QLockFile progression_lock(lock_path("progression.json"));
        QLockFile preferences_lock(lock_path("preferences.json"));
        ASSERT_TRUE(progression_lock.tryLock() && preferences_lock.tryLock());

        EXPECT_TRUE(progression.add_reward(100, 20));
        progression.add_reward(15, 20);
        EXPECT_EQ(progression.level(), 2);
        // No state was forgotten here, so the new handle shares the one in memory, with its
        // unsaved 20 + 20 coins.
        EXPECT_EQ(ProgressionSystem().coins(), 40) << "every handle sees it";
        EXPECT_TRUE(progression.has_unsaved_changes());

        preferences::set_last_pet("crow");
        ASSERT_TRUE(stats.pet());
        EXPECT_EQ(preferences::get_last_pet(), QString("crow"));
        EXPECT_EQ(PetStats("mochi").pet_count, 1) << "a new window reads the waiting stats";

        EXPECT_EQ(test_support::read_data_file("progression.json"), progression_before);
        EXPECT_FALSE(QFileInfo::exists(data_folder() + "/preferences.json"));
    }
    // The lock is free again, and this one call writes the waiting gains with its own: 100 + 15 +
    // 1 = 116 XP and 20 + 20 + 1 = 41 coins.
    progression.add_reward(1, 1);
    preferences::set_last_pet("magpie");

    EXPECT_FALSE(progression.has_unsaved_changes());
    EXPECT_EQ(saved_global()["xp"], 116);
    EXPECT_EQ(saved_global()["coins"], 41);
    const JsonRecord preferences = read_json("preferences.json");
    EXPECT_EQ(preferences["last_pet"], "magpie");
    EXPECT_EQ(preferences["pet_stats"]["mochi"]["pet_count"], 1);
}

TEST_F(ConcurrentWritersTest, ALockLeftByAProgramThatDiedHoldsNothingBack)
{
    {
        SecondProgram other;
        ASSERT_EQ(other.ask("hold"), "held 0 0");
        ASSERT_TRUE(other.die());
    }
    ASSERT_TRUE(QFileInfo::exists(lock_path("progression.json")));

    ProgressionSystem progression;
    progression.add_reward(15, 20);
    EXPECT_FALSE(progression.has_unsaved_changes());
    EXPECT_EQ(saved_global()["coins"], 20);
}

} // namespace
