#include "progression.h"

#include "change_queue.h"
#include "platform/seams.h"
#include "progress_record.h"

#include <QDir>
#include <algorithm>

namespace {

const QString DATE_FORMAT = "yyyy-MM-dd";

SharedRecordFile &progression_file()
{
    static SharedRecordFile file(QDir(json_file::app_data_dir()).filePath("progression.json"), "progression");
    return file;
}

} // namespace

struct ProgressionState {
    ProgressionState()
        : changes(
              std::make_shared<ChangeQueue>(progression_file(), [this](const JsonRecord &saved) { adopt(saved); }))
    {
    }

    void adopt(const JsonRecord &record)
    {
        data = record;
        global = read_progress(data);
    }

    JsonRecord data = JsonRecord::object(); // the whole file, members we do not know included
    GlobalProgress global;
    std::shared_ptr<ChangeQueue> changes; // adopts what it saves
};

namespace {

std::shared_ptr<ProgressionState> &loaded_state()
{
    static std::shared_ptr<ProgressionState> state;
    return state;
}

RecordEdit edit_for(const ProgressChange &change, const std::shared_ptr<bool> &took_effect)
{
    return [change, took_effect](JsonRecord &record) { return apply_change(record, change, *took_effect); };
}

// Applies the change to this program's state only, while it waits to be
// saved; gives whether it took effect.
bool apply_in_memory(ProgressionState &state, const ProgressChange &change)
{
    bool took_effect = false;
    apply_change(state.data, change, took_effect);
    state.global = read_progress(state.data);
    return took_effect;
}

// Saves the change, or keeps it waiting; either way this program sees it at
// once. Gives whether it took effect where it was applied last: on disk, or
// in memory while it waits.
bool commit(ProgressionState &state, const ProgressChange &change)
{
    const auto took_effect = std::make_shared<bool>(false);
    if (state.changes->submit(edit_for(change, took_effect)).outcome != SharedRecordFile::Outcome::Saved)
        return apply_in_memory(state, change);
    return *took_effect;
}

// The same, saved a moment later with the changes made meanwhile; it takes
// effect in memory now, before a save (at once without an event loop)
// brings the record from disk.
bool commit_soon(ProgressionState &state, const ProgressChange &change)
{
    const bool took_effect = apply_in_memory(state, change);
    state.changes->submit_soon(edit_for(change, std::make_shared<bool>()));
    return took_effect;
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

bool ProgressionSystem::add_reward(long long xp, long long coins)
{
    return commit(*state_, Reward{xp, coins});
}

bool ProgressionSystem::add_reward_soon(long long xp, long long coins)
{
    return commit_soon(*state_, Reward{xp, coins});
}

bool ProgressionSystem::add_xp(long long amount)
{
    return add_reward(amount, 0);
}

void ProgressionSystem::add_coins(long long amount)
{
    add_reward(0, amount);
}

bool ProgressionSystem::spend_coins(long long amount)
{
    if (coins() < amount)
        return false;
    return commit(*state_, Spend{amount});
}

int ProgressionSystem::calculate_level(long long xp)
{
    return level_for_xp(xp);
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
    // Checked again against the disk: another program may have spent the
    // coins or bought the same id meanwhile.
    return commit(*state_, Purchase{item_id, *requirement});
}

bool ProgressionSystem::check_daily_bonus()
{
    const QString today = platform::clock().local_date().toString(DATE_FORMAT);
    if (state_->global.last_daily_bonus == today)
        return false;
    return commit(*state_, DailyBonus{today});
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
    const JsonRecord on_disk = progression_file().read().record;
    state_->adopt(state_->changes->with_waiting(on_disk));
    // No usable "global" (a new user, or a file we could not use): put a
    // fresh one on disk at once.
    const auto global = on_disk.find("global");
    if (global == on_disk.end() || !global->is_object())
        save_progression();
}

void ProgressionSystem::save_progression() const
{
    // One waiting clean-up is enough, however often windows close.
    state_->changes->submit(edit_for(Resave{}, std::make_shared<bool>()), "resave");
}

void ProgressionSystem::save_progression_soon() const
{
    state_->changes->submit_soon(edit_for(Resave{}, std::make_shared<bool>()), "resave");
}

bool ProgressionSystem::has_unsaved_changes() const
{
    return !state_->changes->empty();
}

bool ProgressionSystem::save_waiting_changes(std::chrono::milliseconds wait)
{
    return state_->changes->save_waiting(wait);
}
