// The user's one progression (XP, level, coins, unlocks, daily bonus) kept in
// "progression.json". Every ProgressionSystem is a handle on the same state,
// so a change through one pet window is seen by all and never undone.
#pragma once

#include "json_file.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct UnlockRequirement {
    int level = 1;
    int coins = 0;
};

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

constexpr int MAX_LEVEL = 12;
// Total XP at which each level is reached, level 1 first.
extern const std::vector<std::pair<int, long long>> LEVEL_REQUIREMENTS;
// Level and price of each item (ids ending in ".png") and pet; unlisted ids are free.
extern const std::vector<std::pair<QString, UnlockRequirement>> UNLOCK_REQUIREMENTS;
const UnlockRequirement *find_unlock_requirement(const QString &id);

// The user's progression in memory, shared by every handle in the process.
struct ProgressionState;

class ProgressionSystem {
public:
    explicit ProgressionSystem(std::optional<QString> pet_type = std::nullopt);

    long long xp() const;
    int level() const;
    long long coins() const;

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
    void load_progression();
    void save_progression() const;

    // Lets go of the process-wide state, so the next handle built reads the
    // file again (tests start each case from the disk). Handles that still
    // exist keep the state they hold.
    static void forget_loaded_state();

    std::optional<QString> pet_type;

private:
    std::shared_ptr<ProgressionState> state_;
};
