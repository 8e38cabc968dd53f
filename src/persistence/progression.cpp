#include "progression.h"

#include "platform/output.h"

#include "platform/seams.h"

#include <QDir>
#include <algorithm>
#include <cstdio>

const std::vector<std::pair<int, long long>> LEVEL_REQUIREMENTS = {
    {1, 0},    {2, 100},  {3, 250},  {4, 450},   {5, 700},   {6, 1000},
    {7, 1400}, {8, 1900}, {9, 2500}, {10, 3200}, {11, 3600}, {12, 4000},
};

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

const UnlockRequirement *find_unlock_requirement(const QString &id)
{
    for (const auto &[listed_id, requirement] : UNLOCK_REQUIREMENTS) {
        if (listed_id == id)
            return &requirement;
    }
    return nullptr;
}

namespace {

constexpr long long DAILY_BONUS_XP = 100;
constexpr long long DAILY_BONUS_COINS = 50;
const QString DATE_FORMAT = "yyyy-MM-dd";

// The member "global" of the file; a fresh record holds these values.
struct GlobalProgress {
    long long xp = 0;
    int level = 1;
    long long coins = 0;
    QStringList unlocked_items{"BlueBall-Sheet.png", "CatBedPink.png", "Mochi.png"};
    QStringList unlocked_pets{"mochi"};
    std::optional<QString> last_daily_bonus;
};

QString progression_file()
{
    return QDir(json_file::app_data_dir()).filePath("progression.json");
}

long long total_xp_for(int level)
{
    for (const auto &[listed_level, total] : LEVEL_REQUIREMENTS) {
        if (listed_level == level)
            return total;
    }
    return LEVEL_REQUIREMENTS.back().second;
}

// A missing list takes the fresh value; anything but a list holds nothing,
// and entries that are not texts are passed over.
QStringList text_list(const JsonRecord &global, const char *key, const QStringList &fresh)
{
    const auto found = global.find(key);
    if (found == global.end())
        return fresh;
    QStringList texts;
    if (!found->is_array())
        return texts;
    for (const JsonRecord &entry : *found) {
        if (entry.is_string())
            texts.append(QString::fromStdString(entry.get<std::string>()));
    }
    return texts;
}

JsonRecord json_list(const QStringList &texts)
{
    JsonRecord list = JsonRecord::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// Members of the wrong type read as the fresh values, so a hand-edited file
// can neither throw nor push the level outside the table.
GlobalProgress read_global(const JsonRecord &global)
{
    GlobalProgress progress;
    progress.xp = json_value::count(global, "xp", progress.xp);
    progress.level = int(std::clamp<long long>(json_value::whole(global, "level", progress.level), 1, MAX_LEVEL));
    progress.coins = json_value::count(global, "coins", progress.coins);
    progress.unlocked_items = text_list(global, "unlocked_items", progress.unlocked_items);
    progress.unlocked_pets = text_list(global, "unlocked_pets", progress.unlocked_pets);
    const QString bonus_date = json_value::text(global, "last_daily_bonus", QString());
    if (!bonus_date.isNull())
        progress.last_daily_bonus = bonus_date;
    return progress;
}

// Members already in the file keep their place; unknown ones are left alone.
void write_global(const GlobalProgress &progress, JsonRecord &global)
{
    global["xp"] = progress.xp;
    global["level"] = progress.level;
    global["coins"] = progress.coins;
    global["unlocked_items"] = json_list(progress.unlocked_items);
    global["unlocked_pets"] = json_list(progress.unlocked_pets);
    global["last_daily_bonus"] =
        progress.last_daily_bonus ? JsonRecord(progress.last_daily_bonus->toStdString()) : JsonRecord(nullptr);
    if (!global.contains("total_playtime"))
        global["total_playtime"] = 0;
}

} // namespace

struct ProgressionState {
    JsonRecord data = JsonRecord::object(); // the whole file, members we do not know included
    GlobalProgress global;
};

namespace {

std::shared_ptr<ProgressionState> &loaded_state()
{
    static std::shared_ptr<ProgressionState> state;
    return state;
}

} // namespace

ProgressionSystem::ProgressionSystem(std::optional<QString> pet_type) : pet_type(std::move(pet_type))
{
    std::shared_ptr<ProgressionState> &shared = loaded_state();
    if (shared) {
        state_ = shared;
        return;
    }
    shared = std::make_shared<ProgressionState>();
    state_ = shared;
    load_progression();
}

void ProgressionSystem::forget_loaded_state()
{
    loaded_state().reset();
}

long long ProgressionSystem::xp() const
{
    return state_->global.xp;
}
int ProgressionSystem::level() const
{
    return state_->global.level;
}
long long ProgressionSystem::coins() const
{
    return state_->global.coins;
}

bool ProgressionSystem::add_xp(long long amount)
{
    GlobalProgress &progress = state_->global;
    progress.xp += amount;
    const int reached = calculate_level(progress.xp);
    const bool levelled_up = reached > progress.level;
    if (levelled_up)
        progress.level = reached;
    save_progression();
    return levelled_up;
}

void ProgressionSystem::add_coins(long long amount)
{
    state_->global.coins += amount;
    save_progression();
}

bool ProgressionSystem::spend_coins(long long amount)
{
    if (state_->global.coins < amount)
        return false;
    state_->global.coins -= amount;
    save_progression();
    return true;
}

int ProgressionSystem::calculate_level(long long xp)
{
    for (auto row = LEVEL_REQUIREMENTS.rbegin(); row != LEVEL_REQUIREMENTS.rend(); ++row) {
        if (row->second <= xp)
            return row->first;
    }
    return 1;
}

long long ProgressionSystem::get_xp_for_next_level() const
{
    const GlobalProgress &progress = state_->global;
    if (progress.level >= MAX_LEVEL)
        return 0;
    // A stored level below what the XP warrants waits for the next gain; it
    // is never "negative XP away" from the next level.
    return std::max(0LL, total_xp_for(progress.level + 1) - progress.xp);
}

int ProgressionSystem::get_xp_progress() const
{
    const GlobalProgress &progress = state_->global;
    if (progress.level >= MAX_LEVEL)
        return 100;
    const long long level_start = total_xp_for(progress.level);
    const long long level_span = total_xp_for(progress.level + 1) - level_start;
    // Whole numbers, so 29 of 100 is 29 percent and not 28.99...; the clamp
    // keeps a level that lags behind its XP within the bar.
    const long long earned = std::clamp(progress.xp - level_start, 0LL, level_span);
    return int(earned * 100 / level_span);
}

bool ProgressionSystem::is_unlocked(const QString &item_id) const
{
    const GlobalProgress &progress = state_->global;
    if (progress.unlocked_items.contains(item_id) || progress.unlocked_pets.contains(item_id))
        return true;
    return find_unlock_requirement(item_id) == nullptr;
}

bool ProgressionSystem::can_buy(const QString &item_id) const
{
    const UnlockRequirement *requirement = find_unlock_requirement(item_id);
    return requirement && coins() >= requirement->coins;
}

bool ProgressionSystem::unlock_with_coins(const QString &item_id)
{
    const UnlockRequirement *requirement = find_unlock_requirement(item_id);
    if (!requirement || level() < requirement->level || coins() < requirement->coins || is_unlocked(item_id))
        return false;
    if (!spend_coins(requirement->coins))
        return false;
    GlobalProgress &progress = state_->global;
    (item_id.endsWith(".png") ? progress.unlocked_items : progress.unlocked_pets).append(item_id);
    save_progression();
    return true;
}

bool ProgressionSystem::check_daily_bonus()
{
    const QString today = platform::clock().local_date().toString(DATE_FORMAT);
    // Any other date counts, a later one too: after the clock was set back the
    // bonus is given again rather than withheld until that date comes round.
    if (state_->global.last_daily_bonus == today)
        return false;
    state_->global.last_daily_bonus = today;
    add_xp(DAILY_BONUS_XP);
    add_coins(DAILY_BONUS_COINS);
    return true;
}

std::optional<UnlockInfo> ProgressionSystem::get_unlock_info(const QString &item_id) const
{
    const UnlockRequirement *requirement = find_unlock_requirement(item_id);
    if (!requirement)
        return std::nullopt;
    UnlockInfo info;
    info.level_req = requirement->level;
    info.coin_cost = requirement->coins;
    info.is_unlocked = is_unlocked(item_id);
    info.meets_level = level() >= requirement->level;
    info.has_coins = coins() >= requirement->coins;
    info.can_afford = info.meets_level && info.has_coins;
    info.current_level = level();
    info.current_coins = coins();
    return info;
}

void ProgressionSystem::load_progression()
{
    ProgressionState &state = *state_;
    state.data = json_file::read(progression_file()).record;
    JsonRecord &global = state.data["global"];
    // No usable "global" (a new user, or a file we could not read): start a
    // fresh one and put it on disk at once.
    const bool fresh = !global.is_object();
    if (fresh)
        global = JsonRecord::object();
    state.global = read_global(global);
    if (fresh)
        save_progression();
}

void ProgressionSystem::save_progression() const
{
    write_global(state_->global, state_->data["global"]);
    const QString error = json_file::write(progression_file(), state_->data);
    if (!error.isEmpty()) {
        platform::print_line("Failed to save progression: " + error);
    }
}
