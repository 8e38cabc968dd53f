// The progression as stored, the member "global" of "progression.json", and
// the changes made to it. A change is a delta (XP and coins added, a bonus
// given unless given already that day, coins spent only when there are
// enough), so it can be applied again to whatever is on disk when it is
// saved, and no other program's gain is written over.
#pragma once

#include "economy.h"
#include "shared_record_file.h"

#include <QStringList>
#include <optional>
#include <variant>

struct GlobalProgress {
    long long xp = 0;
    int level = 1;
    long long coins = 0;
    QStringList unlocked_items{"BlueBall-Sheet.png", "CatBedPink.png", "Mochi.png"};
    QStringList unlocked_pets{"mochi"};
    std::optional<QString> last_daily_bonus;
};

// The member "global" of a progression record. Missing members take the
// values of a fresh record; members of the wrong type or out of range take
// them too, and set `damaged`.
GlobalProgress read_progress(const JsonRecord &record, bool *damaged = nullptr);
// Writes "global" into the record (an object); members there that we do
// not know keep their places.
void write_progress(const GlobalProgress &progress, JsonRecord &record);

struct Reward {
    long long xp = 0;
    long long coins = 0;
};
struct DailyBonus {
    QString date; // the local date, "yyyy-MM-dd"
};
struct Spend {
    long long coins = 0;
};
struct Purchase {
    QString id;
    UnlockRequirement requirement;
};
// No change: the record is written in its clean form.
struct Resave {};
using ProgressChange = std::variant<Resave, Reward, DailyBonus, Spend, Purchase>;

constexpr long long DAILY_BONUS_XP = 100;
constexpr long long DAILY_BONUS_COINS = 50;

// Gives whether the change took effect: the level rose with a reward, the
// bonus was given, the coins were taken, the id was bought.
bool apply_change(GlobalProgress &progress, const ProgressChange &change);
// The same on a whole record (an object): reads "global", applies the
// change and writes it back.
Repair apply_change(JsonRecord &record, const ProgressChange &change, bool &took_effect);
