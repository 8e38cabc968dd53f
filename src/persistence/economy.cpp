/*
 * Holds the level and price tables and answers lookups in them by walking the rows. The level
 * search relies on the XP rows rising, while the other two look for an exact match. The tables are
 * built during static initialisation, so initialisers in other source files must not count on them
 * being filled.
 */
#include "economy.h"

// Keep the rows ascending and the last level equal to MAX_LEVEL.
const std::vector<std::pair<int, long long>> LEVEL_REQUIREMENTS = {
    {1, 0},    {2, 100},  {3, 250},  {4, 450},   {5, 700},   {6, 1000},
    {7, 1400}, {8, 1900}, {9, 2500}, {10, 3200}, {11, 3600}, {12, 4000},
};

// Each row is an id with its level and coins: black_cat needs level 4, reached at 450 XP, and
// costs 100.
const std::vector<std::pair<QString, UnlockRequirement>> UNLOCK_REQUIREMENTS = {
    // Items
    {"BlueBall-Sheet.png", {1, 0}},
    {"PinkBall-Sheet.png", {2, 15}},
    {"OrangeBall-Sheet.png", {2, 20}},
    {"Mouse-Sheet.png", {3, 30}},
    {"CatToy.png", {4, 40}},
    {"CatBedPink.png", {1, 0}},
    {"CatBedBlue.png", {3, 50}},
    {"CatBedPurple.png", {4, 60}},
    {"CatBedRed.png", {5, 60}},
    {"CatBedGreen.png", {6, 70}},
    {"CatBedBrown.png", {6, 70}},
    {"Mochi.png", {1, 0}},
    {"PinkMochi.png", {2, 20}},
    {"CookieCat.png", {3, 25}},
    // Pets
    {"mochi", {1, 0}},
    {"black_cat", {4, 100}},
    {"brown_cat", {4, 100}},
    {"siamese", {5, 120}},
    {"white_cat", {5, 120}},
    {"classical_cat_black", {5, 120}},
    {"tiger_cat", {6, 150}},
    {"three_color_cat", {6, 150}},
    {"christmas_cat", {7, 180}},
    {"egypt_cat", {7, 180}},
    {"demonic_cat", {8, 200}},
    {"batman_cat_black", {9, 220}},
    {"batman_cat_blue", {9, 220}},
    {"farm_horse", {7, 250}},
    {"brown_cow", {6, 200}},
    {"black_cow_0", {8, 250}},
    {"white_cow", {9, 270}},
    {"black_cow_1", {9, 270}},
    {"white_cow_alt", {10, 300}},
    {"spotted_cow_pink", {10, 300}},
    {"spotted_cow_dark", {11, 320}},
    {"blue_jay", {8, 280}},
    {"cardinal", {8, 280}},
    {"cedar_waxwing", {10, 330}},
    {"chickadee", {10, 330}},
    {"crow", {11, 350}},
    {"house_finch", {11, 350}},
    {"hummingbird", {11, 350}},
    {"magpie", {12, 380}},
    {"red_robin", {12, 380}},
    {"stellers_jay", {12, 380}},
    {"white_dove", {12, 380}},
    {"wood_thrush", {12, 380}},
};

// The match is exact, including case. The pointer leads into the table itself, so the caller must
// not delete it; null means the id is not listed.
const UnlockRequirement *find_unlock_requirement(const QString &id)
{
    for (const auto &[listed_id, requirement] : UNLOCK_REQUIREMENTS) {
        if (listed_id == id)
            return &requirement;
    }
    return nullptr;
}

// Walks down from the top, so the first total not above xp is the highest level reached: 249 gives
// level 2, 250 gives level 3. Negative XP matches no row and gives 1.
int level_for_xp(long long xp)
{
    for (auto row = LEVEL_REQUIREMENTS.rbegin(); row != LEVEL_REQUIREMENTS.rend(); ++row) {
        if (row->second <= xp)
            return row->first;
    }
    return 1;
}

long long total_xp_for(int level)
{
    for (const auto &[listed_level, total] : LEVEL_REQUIREMENTS) {
        if (listed_level == level)
            return total;
    }
    return LEVEL_REQUIREMENTS.back().second;
}
