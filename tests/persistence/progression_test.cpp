/*
 * Pins down the rules for levels, coins, purchases, the daily bonus and delayed rewards, and how
 * they reach progression.json. Handles share one loaded state, so a change made through one is
 * visible through another, while saved_global() reads the disk to show what was really stored.
 * Forgetting the loaded state stands in for a restart: it comes after a file is planted and before
 * the next handle is made, so that this handle starts from the file. The date comes from the
 * fixture's clock, which the bonus test moves by hand.
 */
#include "persistence_test.h"

#include <QStringList>

using test_support::read_data_file;
using test_support::write_data_file;

namespace {

class ProgressionTest : public PersistenceTest {
protected:
    // A saved progression at the given level and coins, read by a new handle.
    static ProgressionSystem progression_with(long long xp, int level, long long coins)
    {
        // Only three members are written. The unlock lists, the bonus date and the playtime are
        // missing and take their fresh values, which is why "mochi" is already unlocked in the
        // purchase tests.
        JsonRecord global = JsonRecord::object();
        global["xp"] = xp;
        global["level"] = level;
        global["coins"] = coins;
        // The nested braces make an object with the single key "global", the shape the loader
        // expects.
        write_data_file("progression.json", QByteArray::fromStdString(json_file::serialise({{"global", global}})));
        // Has to come after the write and before the new handle, or the handle would carry on with
        // the state an earlier one loaded.
        ProgressionSystem::forget_loaded_state();
        return ProgressionSystem();
    }

    // Rereads the file on each call, so two calls around a change can give different results.
    JsonRecord saved_global() { return read_json("progression.json")["global"]; }
};

TEST_F(ProgressionTest, TablesHoldEveryLevelAndEveryPrice)
{
    // A wrong size ends the test here, before the fixed index below could reach past the table.
    ASSERT_EQ(LEVEL_REQUIREMENTS.size(), 12u);
    EXPECT_EQ(LEVEL_REQUIREMENTS.front(), std::make_pair(1, 0LL));
    // Indexes count from 0 and levels from 1, so index 9 holds level 10.
    EXPECT_EQ(LEVEL_REQUIREMENTS[9], std::make_pair(10, 3200LL));
    EXPECT_EQ(LEVEL_REQUIREMENTS.back(), std::make_pair(MAX_LEVEL, 4000LL));

    ASSERT_EQ(UNLOCK_REQUIREMENTS.size(), 47u);
    int items = 0;
    for (const auto &[id, requirement] : UNLOCK_REQUIREMENTS) {
        // The comparison adds 1 for an id ending in ".png", which marks an item. The other ids are
        // pets, so 14 items leave 33 pets of the 47 entries.
        items += id.endsWith(".png");
        EXPECT_GE(requirement.level, 1) << id.toStdString();
        EXPECT_LE(requirement.level, MAX_LEVEL) << id.toStdString();
        // Compares addresses, not contents. If an id were listed twice, the lookup could return
        // only one of the two entries, and the other would fail here.
        EXPECT_EQ(find_unlock_requirement(id), &requirement) << id.toStdString() << " is listed once";
    }
    EXPECT_EQ(items, 14);
    EXPECT_EQ(UNLOCK_REQUIREMENTS.front().first, "BlueBall-Sheet.png");
    // The 14 items fill indexes 0 to 13, so the pets begin at 14.
    EXPECT_EQ(UNLOCK_REQUIREMENTS[14].first, "mochi");
    EXPECT_EQ(UNLOCK_REQUIREMENTS[28].first, "brown_cow");
    EXPECT_EQ(UNLOCK_REQUIREMENTS[29].first, "black_cow_0");
    EXPECT_EQ(UNLOCK_REQUIREMENTS.back().first, "wood_thrush");
    EXPECT_EQ(find_unlock_requirement("spotted_cow_dark")->level, 11);
    EXPECT_EQ(find_unlock_requirement("spotted_cow_dark")->coins, 320);
    EXPECT_EQ(find_unlock_requirement("classical_cat_pink"), nullptr);
}

TEST_F(ProgressionTest, FreshStateIsWrittenAtOnce)
{
    // No file exists yet, and the calls below only read, so the file checked further down was
    // written without an explicit save.
    const ProgressionSystem progression;
    EXPECT_EQ(progression.level(), 1);
    EXPECT_EQ(progression.xp(), 0);
    EXPECT_EQ(progression.coins(), 0);
    EXPECT_EQ(read_data_file("progression.json").toStdString(), "{\n"
                                                                "  \"global\": {\n"
                                                                "    \"xp\": 0,\n"
                                                                "    \"level\": 1,\n"
                                                                "    \"coins\": 0,\n"
                                                                "    \"unlocked_items\": [\n"
                                                                "      \"BlueBall-Sheet.png\",\n"
                                                                "      \"CatBedPink.png\",\n"
                                                                "      \"Mochi.png\"\n"
                                                                "    ],\n"
                                                                "    \"unlocked_pets\": [\n"
                                                                "      \"mochi\"\n"
                                                                "    ],\n"
                                                                "    \"last_daily_bonus\": null,\n"
                                                                "    \"total_playtime\": 0\n"
                                                                "  }\n"
                                                                "}");
}

TEST_F(ProgressionTest, FreeAndLockedIdsOfAFreshState)
{
    const ProgressionSystem progression;
    // The first four ids are in the fresh unlock lists. The unlisted toy and the seven classical
    // cats are free without being stored there.
    const QStringList free_ids = {"mochi",
                                  "BlueBall-Sheet.png",
                                  "CatBedPink.png",
                                  "Mochi.png",
                                  "SomeUnlistedToy.png",
                                  "classical_cat_blue",
                                  "classical_cat_brown",
                                  "classical_cat_green",
                                  "classical_cat_pink",
                                  "classical_cat_purple",
                                  "classical_cat_red",
                                  "classical_cat_yellow"};
    for (const QString &id : free_ids)
        EXPECT_TRUE(progression.is_unlocked(id)) << id.toStdString();
    // "classical_cat_black" shares its prefix with the free cats but is locked, so the prefix
    // alone must not make a pet free.
    for (const char *id : {"black_cat", "PinkMochi.png", "classical_cat_black", "wood_thrush"})
        EXPECT_FALSE(progression.is_unlocked(id)) << id;
}

TEST_F(ProgressionTest, LevelFollowsTheTableAtItsEdges)
{
    // A threshold belongs to the level it opens: 99 XP is level 1 and 100 is level 2. Negative XP
    // stays at level 1, and XP beyond the last threshold stays at 12.
    const std::pair<long long, int> rows[] = {{-5, 1},    {0, 1},     {99, 1},    {100, 2},   {249, 2},
                                              {250, 3},   {1399, 6},  {1400, 7},  {3199, 9},  {3200, 10},
                                              {3599, 10}, {3600, 11}, {3999, 11}, {4000, 12}, {1'000'000, 12}};
    for (const auto &[xp, level] : rows)
        EXPECT_EQ(ProgressionSystem::calculate_level(xp), level) << xp << " XP";
}

TEST_F(ProgressionTest, AddXpReportsALevelUpOnceEvenAcrossSeveralLevels)
{
    ProgressionSystem progression;
    EXPECT_FALSE(progression.add_xp(99));
    EXPECT_EQ(progression.level(), 1);
    EXPECT_TRUE(progression.add_xp(1));
    EXPECT_EQ(progression.level(), 2);
    EXPECT_EQ(saved_global()["xp"], 100);
    EXPECT_EQ(saved_global()["level"], 2);

    // 100 plus 3900 is 4000 XP, which jumps from level 2 to 12 in one call and is still reported
    // as a single level-up.
    EXPECT_TRUE(progression.add_xp(3900));
    EXPECT_EQ(progression.level(), 12);
    // The top level cannot rise, so the answer is false, but the XP keeps counting up to
    // 1,004,000.
    EXPECT_FALSE(progression.add_xp(1'000'000));
    EXPECT_EQ(progression.level(), 12);
    EXPECT_EQ(progression.xp(), 1'004'000);
}

TEST_F(ProgressionTest, MinuteRewardsCountAtOnceAndAreSavedTogetherAMomentLater)
{
    // Two rewards of 1 XP and 4 coins take 98 XP to 100, the edge of level 2, and 10 coins to 18.
    ProgressionSystem progression = progression_with(98, 1, 10);
    const QByteArray before = read_data_file("progression.json");
    EXPECT_FALSE(progression.add_reward_soon(1, 4));
    EXPECT_TRUE(progression.add_reward_soon(1, 4)) << "the level rises with the second pet's reward";
    EXPECT_EQ(progression.level(), 2);
    // A handle made while the rewards are still waiting must show 18 coins, not the 10 still in
    // the file.
    EXPECT_EQ(ProgressionSystem().coins(), 18) << "every handle sees them";
    EXPECT_EQ(read_data_file("progression.json"), before) << "not yet";

    wait_for_the_soon_saves();
    EXPECT_FALSE(progression.has_unsaved_changes());
    EXPECT_EQ(saved_global()["xp"], 100);
    EXPECT_EQ(saved_global()["level"], 2);
    EXPECT_EQ(saved_global()["coins"], 18);
    // The file now includes both rewards. If they were still treated as waiting and added on top,
    // this would give 26.
    EXPECT_EQ(progression.coins(), 18) << "counted once, not again as the save is adopted";
}

TEST_F(ProgressionTest, NextLevelAndProgressFigures)
{
    struct Row {
        long long xp;
        int level;
        long long missing;
        int percent;
    };
    // "missing" is the distance to the next threshold, and "percent" is the share of the current
    // level's span, rounded down. At 175 XP, level 2 runs from 100 to 250, so 75 are missing and
    // 75 of 150 is 50 percent. At 3599 it is 399 of 400, shown as 99, so the bar is not full
    // early. Level 12 has no next threshold and gives 0 and 100.
    const Row rows[] = {
        {0, 1, 100, 0},    {29, 1, 71, 29},    {99, 1, 1, 99},       {175, 2, 75, 50},
        {249, 2, 1, 99},   {350, 3, 100, 50},  {3599, 10, 1, 99},    {3600, 11, 400, 0},
        {3999, 11, 1, 99}, {4000, 12, 0, 100}, {99'999, 12, 0, 100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.xp);
        // Both the memory and the folder are cleared so that XP from the previous row is not added
        // to this one.
        ProgressionSystem::forget_loaded_state();
        test_support::reset_data_folder();
        ProgressionSystem progression;
        progression.add_xp(row.xp);
        EXPECT_EQ(progression.level(), row.level);
        EXPECT_EQ(progression.get_xp_for_next_level(), row.missing);
        EXPECT_EQ(progression.get_xp_progress(), row.percent);
    }
}

TEST_F(ProgressionTest, StoredLevelBehindItsXpWaitsForTheNextGainAndStaysInsideTheBar)
{
    // 5000 XP is enough for level 12, but the stored level 2 is trusted on loading. Measured
    // against level 2, the distance to 250 XP would be negative and the progress far above 100
    // percent, so both are clamped.
    ProgressionSystem progression = progression_with(5000, 2, 0);
    EXPECT_EQ(progression.level(), 2);
    EXPECT_EQ(progression.get_xp_for_next_level(), 0);
    EXPECT_EQ(progression.get_xp_progress(), 100);
    // Even a gain of 0 works the level out again, so this call reports the rise from 2 to 12.
    EXPECT_TRUE(progression.add_xp(0));
    EXPECT_EQ(progression.level(), 12);
}

TEST_F(ProgressionTest, CoinsAreAddedAndSpentOnlyWhenThereAreEnough)
{
    ProgressionSystem progression;
    progression.add_coins(30);
    EXPECT_EQ(saved_global()["coins"], 30);
    // One coin too many is refused outright, and no part of the balance is taken.
    EXPECT_FALSE(progression.spend_coins(31));
    EXPECT_EQ(progression.coins(), 30);
    // Spending the exact balance is allowed and leaves 0.
    EXPECT_TRUE(progression.spend_coins(30));
    EXPECT_EQ(progression.coins(), 0);
    EXPECT_EQ(saved_global()["coins"], 0);
}

TEST_F(ProgressionTest, BuyingAPetTakesItsPriceOnce)
{
    // "black_cat" needs level 4 and 100 coins, so this state meets both conditions exactly.
    ProgressionSystem progression = progression_with(450, 4, 100);
    EXPECT_TRUE(progression.can_buy("black_cat"));
    EXPECT_TRUE(progression.unlock_with_coins("black_cat"));
    EXPECT_EQ(progression.coins(), 0);
    EXPECT_TRUE(progression.is_unlocked("black_cat"));
    EXPECT_EQ(saved_global()["unlocked_pets"], JsonRecord::parse(R"(["mochi", "black_cat"])"));
    EXPECT_EQ(saved_global()["coins"], 0);

    // With 500 coins the price could be paid again, so the refusal below can come only from the
    // pet being owned.
    progression.add_coins(500);
    EXPECT_FALSE(progression.unlock_with_coins("black_cat")) << "already bought";
    EXPECT_EQ(progression.coins(), 500);
}

TEST_F(ProgressionTest, BoughtItemsGoToTheItemList)
{
    ProgressionSystem progression = progression_with(250, 3, 60);
    // The bed costs 50, leaving 10 of the 60 coins. Its id is appended to the item list, and the
    // pet list stays as it was.
    EXPECT_TRUE(progression.unlock_with_coins("CatBedBlue.png"));
    EXPECT_EQ(progression.coins(), 10);
    EXPECT_EQ(saved_global()["unlocked_items"],
              JsonRecord::parse(R"(["BlueBall-Sheet.png", "CatBedPink.png", "Mochi.png", "CatBedBlue.png"])"));
    EXPECT_EQ(saved_global()["unlocked_pets"], JsonRecord::parse(R"(["mochi"])"));
}

TEST_F(ProgressionTest, RefusedPurchasesChangeNothing)
{
    struct Row {
        const char *why;
        long long xp;
        int level;
        long long coins;
        const char *id;
        // can_buy looks at the coins alone, so it is true in the first row although the level is
        // too low. unlock_with_coins checks the level as well, and a caller must not take can_buy
        // as a promise that the purchase will succeed.
        bool can_buy, meets_level, has_coins;
    };
    const Row rows[] = {
        {"coins met, level short", 250, 3, 200, "black_cat", true, false, true},
        {"level met, coins short", 450, 4, 99, "black_cat", false, true, false},
        {"neither", 0, 1, 0, "wood_thrush", false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        ProgressionSystem progression = progression_with(row.xp, row.level, row.coins);
        // Read after the handle was made, so the comparison below is about the refused purchase
        // and not about loading.
        const QByteArray before = read_data_file("progression.json");

        EXPECT_EQ(progression.can_buy(row.id), row.can_buy);
        EXPECT_FALSE(progression.unlock_with_coins(row.id));
        EXPECT_EQ(progression.coins(), row.coins);
        EXPECT_FALSE(progression.is_unlocked(row.id));
        EXPECT_EQ(read_data_file("progression.json"), before);

        const std::optional<UnlockInfo> info = progression.get_unlock_info(row.id);
        // Stops the test if there is no info, since the lines below read through the optional.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->level_req, find_unlock_requirement(row.id)->level);
        EXPECT_EQ(info->coin_cost, find_unlock_requirement(row.id)->coins);
        EXPECT_FALSE(info->is_unlocked);
        EXPECT_EQ(info->meets_level, row.meets_level);
        EXPECT_EQ(info->has_coins, row.has_coins);
        // can_afford needs both the level and the coins. The first two rows each meet one of them,
        // and that is not enough.
        EXPECT_FALSE(info->can_afford);
        EXPECT_EQ(info->current_level, row.level);
        EXPECT_EQ(info->current_coins, row.coins);
    }
}

TEST_F(ProgressionTest, UnlistedIdsHaveNoPriceAndCannotBeBought)
{
    // With 1000 coins at hand, a refusal cannot be explained by a lack of money. These ids have no
    // entry in the price table.
    ProgressionSystem progression = progression_with(0, 1, 1000);
    for (const char *id : {"classical_cat_pink", "SomeUnlistedToy.png"}) {
        EXPECT_FALSE(progression.get_unlock_info(id).has_value());
        EXPECT_FALSE(progression.can_buy(id));
        EXPECT_FALSE(progression.unlock_with_coins(id));
    }
    EXPECT_EQ(progression.coins(), 1000);
}

TEST_F(ProgressionTest, UnlockInfoOfAnAffordableAndOfABoughtId)
{
    // "siamese" costs 120, so 150 coins become 30 after the purchase.
    ProgressionSystem progression = progression_with(700, 5, 150);
    std::optional<UnlockInfo> info = progression.get_unlock_info("siamese");
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->can_afford);
    EXPECT_FALSE(info->is_unlocked);

    ASSERT_TRUE(progression.unlock_with_coins("siamese"));
    info = progression.get_unlock_info("siamese");
    EXPECT_TRUE(info->is_unlocked);
    // has_coins still compares the balance with the price of a pet already owned, and 30 is less
    // than 120. Check is_unlocked first when showing the state of an id.
    EXPECT_FALSE(info->has_coins);
    EXPECT_EQ(info->current_coins, 30);
}

TEST_F(ProgressionTest, DailyBonusOncePerLocalDay)
{
    // The bonus is 100 XP and 50 coins, and 100 XP is just enough for level 2.
    ProgressionSystem first;
    EXPECT_TRUE(first.check_daily_bonus());
    EXPECT_EQ(first.xp(), 100);
    EXPECT_EQ(first.coins(), 50);
    EXPECT_EQ(first.level(), 2);
    EXPECT_EQ(saved_global()["last_daily_bonus"], "2026-12-15");

    // Another handle shares the bonus date, so opening a second window does not pay the bonus
    // twice.
    ProgressionSystem second_window;
    EXPECT_FALSE(second_window.check_daily_bonus());
    // With the memory gone, the date can come only from the file.
    ProgressionSystem::forget_loaded_state();
    EXPECT_FALSE(ProgressionSystem().check_daily_bonus()) << "the date is remembered across a restart";

    clock.date = clock.date.addDays(1);
    ProgressionSystem next_day;
    EXPECT_TRUE(next_day.check_daily_bonus());
    EXPECT_EQ(next_day.coins(), 100);
    EXPECT_EQ(saved_global()["last_daily_bonus"], "2026-12-16");

    // The stored date is 2026-12-16, so this day lies in its past. The rule is that the two dates
    // differ, not that today is later.
    clock.date = QDate(2026, 3, 5);
    EXPECT_TRUE(next_day.check_daily_bonus()) << "a clock set back still counts as another day";
    EXPECT_EQ(saved_global()["last_daily_bonus"], "2026-03-05");
}

TEST_F(ProgressionTest, HandlesShareOneStateAndNeverUndoEachOther)
{
    // The handles are made with different pet names and still share one set of coins, XP and
    // unlocks.
    ProgressionSystem first(QString("mochi"));
    ProgressionSystem second(QString("crow"));
    first.add_coins(300);
    second.add_xp(450);
    EXPECT_EQ(second.coins(), 300);
    EXPECT_EQ(first.level(), 4);

    // The purchase needs the 300 coins added through the first handle and the level 4 reached
    // through the second, so it works only on a shared state.
    ASSERT_TRUE(second.unlock_with_coins("black_cat"));
    EXPECT_TRUE(first.is_unlocked("black_cat"));
    // The handle that did not make the purchase saves last. With a copy of its own it would write
    // 300 coins back and drop "black_cat".
    first.save_progression();

    EXPECT_EQ(saved_global()["coins"], 200);
    EXPECT_EQ(saved_global()["unlocked_pets"], JsonRecord::parse(R"(["mochi", "black_cat"])"));
    ProgressionSystem::forget_loaded_state();
    const ProgressionSystem after_restart;
    EXPECT_EQ(after_restart.coins(), 200);
    EXPECT_EQ(after_restart.xp(), 450);
    EXPECT_TRUE(after_restart.is_unlocked("black_cat"));
}

} // namespace
