// Two programs on one home folder, a lock held by someone else, a lock left
// by a program that died: every change lands, once, and none undoes another.
#include "persistence/pet_stats.h"
#include "persistence_test.h"

#include <QFileInfo>
#include <QLockFile>
#include <sys/wait.h>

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

// Real processes: the child and the parent reward at the same time, each
// through its own lock, and the file ends with every reward of both.
TEST_F(ConcurrentWritersTest, TwoProcessesLoseNoReward)
{
    constexpr int REWARDS = 100;
    // Saved before the fork, so both processes start from the same file.
    ProgressionSystem().save_progression();
    const auto reward_many = [] {
        // The child inherits a copy of the parent's memory. Each side drops that state and reads
        // the file for itself.
        ProgressionSystem::forget_loaded_state();
        ProgressionSystem progression;
        for (int i = 0; i < REWARDS; ++i)
            progression.add_reward(1, 2);
        // A reward that met a held lock is still waiting in memory, so each side saves until
        // nothing is left. Leaving earlier would lose those rewards with the process.
        while (progression.has_unsaved_changes())
            progression.save_progression();
    };

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        reward_many();
        // Ends the child without running the rest of the test program or its exit handlers, which
        // would report results twice.
        _exit(0);
    }
    // Runs before the wait, so that both processes write at the same time.
    reward_many();
    int status = 0;
    waitpid(child, &status, 0);

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(saved_global()["xp"], 2 * REWARDS);
    EXPECT_EQ(saved_global()["coins"], 4 * REWARDS);
    EXPECT_EQ(saved_global()["level"], ProgressionSystem::calculate_level(2 * REWARDS));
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
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        QLockFile lock(lock_path("progression.json"));
        // No destructor runs on _exit, so the lock file stays behind with the id of a process that
        // is gone.
        _exit(lock.tryLock() ? 0 : 1); // ends without letting go
    }
    int status = 0;
    // Until it is waited for, a dead child still holds its process id, and its lock would look
    // like that of a running program.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(lock_path("progression.json")));

    ProgressionSystem progression;
    progression.add_reward(15, 20);
    EXPECT_FALSE(progression.has_unsaved_changes());
    EXPECT_EQ(saved_global()["coins"], 20);
}

} // namespace
