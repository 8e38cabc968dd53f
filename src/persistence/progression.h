// The user's one progression (XP, level, coins, unlocks, daily bonus) kept in
// "progression.json". Every ProgressionSystem is a handle on the same state,
// so a change through one pet window is seen by all. Each change is saved as
// a delta applied to the file as it is on disk, under the file's lock, so a
// second program on the same home folder never undoes a gain either.
#pragma once

#include "economy.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

struct UnlockInfo {
    int level_req = 1;
    int coin_cost = 0;
    bool is_unlocked = false;
    bool can_afford = false;
    bool meets_level = false;
    bool has_coins = false;
    int current_level = 1;
    long long current_coins = 0;
};

// The user's progression in memory, shared by every handle in the process.
struct ProgressionState;

class ProgressionSystem {
public:
    explicit ProgressionSystem(std::optional<QString> pet_type = std::nullopt);

    long long xp() const;
    int level() const;
    long long coins() const;

    // XP and coins of one reward, in one save; gives true when the level rose.
    bool add_reward(long long xp, long long coins);
    // The same, saved a moment later with every other change made meanwhile
    // (see ChangeQueue::submit_soon); it counts at once.
    bool add_reward_soon(long long xp, long long coins);
    bool add_xp(long long amount);
    void add_coins(long long amount);
    bool spend_coins(long long amount);
    static int calculate_level(long long xp);
    long long get_xp_for_next_level() const;
    int get_xp_progress() const;
    bool is_unlocked(const QString &item_id) const;
    bool can_buy(const QString &item_id) const;
    bool unlock_with_coins(const QString &item_id);
    bool check_daily_bonus();
    std::optional<UnlockInfo> get_unlock_info(const QString &item_id) const;
    // Reads the file again, keeping the changes not on disk yet.
    void load_progression();
    // Puts every change not on disk yet there, and the record in its clean form.
    void save_progression() const;
    // The same, a moment later with every other change made meanwhile.
    void save_progression_soon() const;
    // Whether changes wait in memory for the lock or for a save that failed.
    bool has_unsaved_changes() const;
    // On the way out: saves the waiting changes, waiting at most `wait` for
    // the lock; true when none is left.
    bool save_waiting_changes(std::chrono::milliseconds wait);

    // Lets go of the process-wide state, so the next handle built reads the
    // file again (tests start each case from the disk). Handles that still
    // exist keep the state they hold.
    static void forget_loaded_state();

    std::optional<QString> pet_type;

private:
    std::shared_ptr<ProgressionState> state_;
};
