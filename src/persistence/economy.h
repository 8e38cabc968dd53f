// The two tables that drive the economy: the total XP of each level, and the
// level and price of each pet and item that must be bought.
#pragma once

#include <QString>
#include <utility>
#include <vector>

struct UnlockRequirement {
    int level = 1;
    int coins = 0;
};

constexpr int MAX_LEVEL = 12;
// Total XP at which each level is reached, level 1 first.
extern const std::vector<std::pair<int, long long>> LEVEL_REQUIREMENTS;
// Level and price of each item (ids ending in ".png") and pet; unlisted ids are free.
extern const std::vector<std::pair<QString, UnlockRequirement>> UNLOCK_REQUIREMENTS;
const UnlockRequirement *find_unlock_requirement(const QString &id);

// The level reached with a total XP: 1 below the first step, MAX_LEVEL above the last.
int level_for_xp(long long xp);
// The total XP of a level; the top level's for any level beyond the table.
long long total_xp_for(int level);
