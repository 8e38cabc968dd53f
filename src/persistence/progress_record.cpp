/*
 * Translates the "global" member to and from GlobalProgress and applies one change to it. The
 * overload for a whole record reads, applies and writes back in one call, while the other works on
 * the struct alone, where std::visit picks the Applier operator for the kind of change. A refused
 * spend, bonus or purchase leaves the progress as it was.
 */
#include "progress_record.h"

#include "checked_members.h"

namespace {

JsonRecord json_list(const QStringList &texts)
{
    JsonRecord list = JsonRecord::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// Adds without passing the bounds of a tally, whatever the amount.
long long tally_plus(long long tally, long long amount)
{
    // Compares against the room left, since adding first could overflow. This relies on a tally
    // already between 0 and MAX_COUNT, as read_progress is asked to deliver. With room for 10, an
    // amount of 20 gives MAX_COUNT; a tally of 30 with an amount of -50 gives 0.
    if (amount > json_value::MAX_COUNT - tally)
        return json_value::MAX_COUNT;
    return std::max(0LL, tally + amount);
}

bool owns(const GlobalProgress &progress, const QString &id)
{
    return progress.unlocked_items.contains(id) || progress.unlocked_pets.contains(id);
}

// The operators are const yet change the progress, because const does not reach through the
// reference.
struct Applier {
    GlobalProgress &progress;

    bool operator()(const Resave &) const { return false; }
    bool operator()(const Reward &reward) const
    {
        progress.xp = tally_plus(progress.xp, reward.xp);
        progress.coins = tally_plus(progress.coins, reward.coins);
        // The level only ever rises; several levels at once count as one rise.
        const int reached = level_for_xp(progress.xp);
        if (reached <= progress.level)
            return false;
        progress.level = reached;
        return true;
    }
    bool operator()(const DailyBonus &bonus) const
    {
        // Any other date counts, a later one too: after the clock was set
        // back the bonus is given again rather than withheld until that
        // date comes round.
        if (progress.last_daily_bonus == bonus.date)
            return false;
        // Noting the date makes the change harmless to repeat: applied again to the same progress,
        // it pays nothing.
        progress.last_daily_bonus = bonus.date;
        (*this)(Reward{DAILY_BONUS_XP, DAILY_BONUS_COINS});
        // Says that the bonus was given; whether its XP also raised the level is not passed on.
        return true;
    }
    bool operator()(const Spend &spend) const
    {
        // A negative amount is refused, as subtracting it would add coins.
        if (spend.coins < 0 || progress.coins < spend.coins)
            return false;
        progress.coins -= spend.coins;
        return true;
    }
    bool operator()(const Purchase &purchase) const
    {
        // Spend comes last because it takes the coins as it tests them. A buyer at level 3 facing
        // a requirement of 5 is turned away before any coin is touched.
        if (owns(progress, purchase.id) || progress.level < purchase.requirement.level ||
            !(*this)(Spend{purchase.requirement.coins}))
            return false;
        (purchase.id.endsWith(".png") ? progress.unlocked_items : progress.unlocked_pets).append(purchase.id);
        return true;
    }
};

} // namespace

GlobalProgress read_progress(const JsonRecord &record, bool *damaged)
{
    GlobalProgress progress;
    // A record without "global" counts as fresh, not damaged; a "global" of another type is
    // damage.
    const auto global = record.is_object() ? record.find("global") : record.end();
    if (global == record.end())
        return progress;
    CheckedMembers members(*global);
    if (!global->is_object())
        members.note_damage();
    progress.xp = members.whole("xp", progress.xp, 0, json_value::MAX_COUNT);
    progress.level = int(members.whole("level", progress.level, 1, MAX_LEVEL));
    progress.coins = members.whole("coins", progress.coins, 0, json_value::MAX_COUNT);
    progress.unlocked_items = members.texts("unlocked_items", progress.unlocked_items);
    progress.unlocked_pets = members.texts("unlocked_pets", progress.unlocked_pets);
    progress.last_daily_bonus = members.text_or_null("last_daily_bonus");
    if (damaged && members.found_damage())
        *damaged = true;
    return progress;
}

void write_progress(const GlobalProgress &progress, JsonRecord &record)
{
    JsonRecord &global = record["global"];
    if (!global.is_object())
        global = JsonRecord::object();
    global["xp"] = progress.xp;
    global["level"] = progress.level;
    global["coins"] = progress.coins;
    global["unlocked_items"] = json_list(progress.unlocked_items);
    global["unlocked_pets"] = json_list(progress.unlocked_pets);
    // No bonus yet is written as an explicit null, which is read back with text_or_null.
    global["last_daily_bonus"] =
        progress.last_daily_bonus ? JsonRecord(progress.last_daily_bonus->toStdString()) : JsonRecord(nullptr);
    // Written with a fresh record; nothing reads or changes it.
    if (!global.contains("total_playtime"))
        global["total_playtime"] = 0;
}

bool apply_change(GlobalProgress &progress, const ProgressChange &change)
{
    return std::visit(Applier{progress}, change);
}

Repair apply_change(JsonRecord &record, const ProgressChange &change, bool &took_effect)
{
    bool damaged = false;
    GlobalProgress progress = read_progress(record, &damaged);
    // Overwritten on each run, so an edit applied more than once reports its latest run.
    took_effect = apply_change(progress, change);
    // Written back even when the change had no effect; Resave depends on this to clean the record.
    write_progress(progress, record);
    return damaged ? Repair::ReplacedDamagedValues : Repair::None;
}
