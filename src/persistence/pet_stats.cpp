/*
 * Holds one pet's hunger, happiness and energy on a scale of 0 to 100 and derives its mood from
 * them. The constructor loads the pet's record through SavedPetStats::read, and after that the
 * values in memory lead: each change is made there first and then handed to the preferences as an
 * edit that writes the whole record. Feeding, petting and naming save at once, while time steps,
 * play and rest use the deferred save. Time passes only when update() is called, and every time
 * check reads the platform clock.
 */
#include "pet_stats.h"

#include "checked_members.h"
#include "pet_records.h"
#include "platform/seams.h"
#include "preferences.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double STAT_MAX = 100;
constexpr double STAT_MIN = 0;

constexpr double STEP_INTERVAL_SECONDS = 60;
// Hunger counts as fullness: a step lowers it and a meal raises it. A pet at 100 takes 121 steps
// to fall under the hungry mark of 40.
constexpr double HUNGER_PER_STEP = 0.5;
constexpr double ENERGY_PER_STEP = 0.3;
// A pet left alone drifts slowly back towards contentment, but not beyond it.
constexpr double HAPPINESS_PER_STEP = 0.2;
constexpr double HAPPINESS_DRIFT_CEILING = 80;

constexpr double FEED_COOLDOWN_SECONDS = 5;
constexpr double FEED_HUNGER_GAIN = 30;
constexpr double FEED_HAPPINESS_GAIN = 10;

constexpr double PET_COOLDOWN_SECONDS = 2;
constexpr double PET_HAPPINESS_GAIN = 15;

constexpr double PLAY_MIN_ENERGY = 20;
constexpr double PLAY_ENERGY_COST = 15;
constexpr double PLAY_HAPPINESS_GAIN = 20;

constexpr double REST_ENERGY_GAIN = 10;

// The one name older versions kept for every pet.
constexpr char LEGACY_NAME_KEY[] = "pet_name";
constexpr char NAME_KEY[] = "name";

constexpr double HUNGRY_BELOW = 40;
constexpr double STARVING_BELOW = 20;
constexpr double TIRED_BELOW = 30;
constexpr double HAPPY_ABOVE = 70;
constexpr double ECSTATIC_ABOVE = 90;
constexpr double SAD_BELOW = 30;

double now()
{
    return platform::clock().now_seconds();
}

// Seconds since a stamp. A stamp in the future (the clock was set back)
// first becomes now, so a cool-down never lasts longer than its length.
double seconds_since(double &stamp, double now)
{
    stamp = std::min(stamp, now);
    return now - stamp;
}

// Caps the upper end only, so the gain must not be negative. Hunger of 85 and a meal of 30 give
// 100, not 115.
double raised(double value, double gain)
{
    return std::min(STAT_MAX, value + gain);
}
double lowered(double value, double loss)
{
    return std::max(STAT_MIN, value - loss);
}

} // namespace

// Starts from the default stats and overwrites what the record holds, so a missing section or pet
// is no damage. The flag is only ever set to true, so the caller must start it at false.
SavedPetStats SavedPetStats::read(const JsonRecord &preferences, const std::string &pet_id, bool *damaged)
{
    SavedPetStats saved;
    const auto all = preferences.find("pet_stats");
    if (all == preferences.end())
        return saved;
    // find is called only on an object; for anything else the end iterator stands in, and the next
    // test returns before it could be dereferenced.
    const auto entry = all->is_object() ? all->find(pet_id) : all->end();
    if (!all->is_object() || (entry != all->end() && !entry->is_object())) {
        if (damaged)
            *damaged = true;
        return saved;
    }
    if (entry == all->end())
        return saved;
    constexpr double LATEST = std::numeric_limits<double>::max();
    CheckedMembers members(*entry);
    saved.hunger = members.number("hunger", saved.hunger, STAT_MIN, STAT_MAX);
    saved.happiness = members.number("happiness", saved.happiness, STAT_MIN, STAT_MAX);
    saved.energy = members.number("energy", saved.energy, STAT_MIN, STAT_MAX);
    saved.last_pet_time = members.number("last_pet_time", saved.last_pet_time, 0, LATEST);
    saved.last_feed_time = members.number("last_feed_time", saved.last_feed_time, 0, LATEST);
    saved.pet_count = members.whole("pet_count", saved.pet_count, 0, json_value::MAX_COUNT);
    saved.name = members.text_or_null(NAME_KEY);
    if (damaged && members.found_damage())
        *damaged = true;
    return saved;
}

// Merges these stats into the given preferences, leaving other pets and unknown members alone.
Repair SavedPetStats::store(JsonRecord &preferences, const std::string &pet_id) const
{
    // The old entry is checked before anything is written, because the assignments below would
    // wipe out the evidence of damage that the result reports.
    bool replaces_damage = false;
    read(preferences, pet_id, &replaces_damage);
    JsonRecord &all = preferences["pet_stats"];
    if (!all.is_object())
        all = JsonRecord::object();
    // Members we do not know, and the name when this holds none, stay.
    JsonRecord &entry = all[pet_id];
    if (!entry.is_object())
        entry = JsonRecord::object();
    entry["hunger"] = hunger;
    entry["happiness"] = happiness;
    entry["energy"] = energy;
    entry["last_pet_time"] = last_pet_time;
    entry["last_feed_time"] = last_feed_time;
    entry["pet_count"] = pet_count;
    if (name)
        entry[NAME_KEY] = name->toStdString();
    else if (entry.contains(NAME_KEY) && !entry[NAME_KEY].is_string())
        entry.erase(NAME_KEY); // read as no name: it would be kept aside at every save
    return replaces_damage ? Repair::ReplacedDamagedValues : Repair::None;
}

// last_update starts at now, so the time a pet was closed costs it nothing and its first step is
// over a minute away. Stored stamps that lie in the future are pulled back to now.
PetStats::PetStats(const QString &pet_id) : pet_id(pet_id), last_update(now())
{
    const JsonRecord preferences = preferences::load_preferences();
    const SavedPetStats saved = SavedPetStats::read(preferences, pet_id.toStdString());
    hunger = saved.hunger;
    happiness = saved.happiness;
    energy = saved.energy;
    last_pet_time = std::min(saved.last_pet_time, last_update);
    last_feed_time = std::min(saved.last_feed_time, last_update);
    pet_count = saved.pet_count;
    own_name_ = saved.name;
    if (pet_records::is_first_of_type(pet_id))
        legacy_name_ = json_value::text(preferences, LEGACY_NAME_KEY, QString());
}

void PetStats::update()
{
    const double current = now();
    // One step per call however long the gap, so a suspended computer does
    // not wake up to a starving pet.
    if (seconds_since(last_update, current) <= STEP_INTERVAL_SECONDS)
        return;
    hunger = lowered(hunger, HUNGER_PER_STEP);
    energy = lowered(energy, ENERGY_PER_STEP);
    // The ceiling is tested before the gain, so 79.9 becomes 80.1 and then stays. Happiness
    // already above 80 is not pulled down.
    if (happiness < HAPPINESS_DRIFT_CEILING)
        happiness = raised(happiness, HAPPINESS_PER_STEP);
    last_update = current;
    // Pets opened together step together: their steps go to disk as one save.
    save_soon();
}

bool PetStats::feed()
{
    const double current = now();
    // This also pulls a future stamp back to now. A refused meal changes no stat and saves
    // nothing; one exactly 5 seconds after the last is accepted.
    if (seconds_since(last_feed_time, current) < FEED_COOLDOWN_SECONDS)
        return false;
    hunger = raised(hunger, FEED_HUNGER_GAIN);
    happiness = raised(happiness, FEED_HAPPINESS_GAIN);
    last_feed_time = current;
    save();
    return true;
}

bool PetStats::pet()
{
    const double current = now();
    if (seconds_since(last_pet_time, current) < PET_COOLDOWN_SECONDS)
        return false;
    happiness = raised(happiness, PET_HAPPINESS_GAIN);
    ++pet_count;
    last_pet_time = current;
    save();
    return true;
}

// Play and rest come from the pet's own life, inside its ticks, which must
// never wait for the disk.
bool PetStats::play()
{
    // Energy of exactly 20 is enough and leaves 5.
    if (energy < PLAY_MIN_ENERGY)
        return false;
    energy = lowered(energy, PLAY_ENERGY_COST);
    happiness = raised(happiness, PLAY_HAPPINESS_GAIN);
    save_soon();
    return true;
}

void PetStats::rest()
{
    energy = raised(energy, REST_ENERGY_GAIN);
    save_soon();
}

bool PetStats::is_hungry() const
{
    return hunger < HUNGRY_BELOW;
}
bool PetStats::is_tired() const
{
    return energy < TIRED_BELOW;
}
bool PetStats::is_happy() const
{
    return happiness > HAPPY_ABOVE;
}

// The first match wins, so bodily needs hide happiness: hunger 25 with happiness 95 gives
// "hungry". Happiness from 30 to 70, both included, gives no mood.
std::optional<QString> PetStats::get_mood_modifier() const
{
    if (is_hungry())
        return QString(hunger < STARVING_BELOW ? "starving" : "hungry");
    if (is_tired())
        return QString("tired");
    if (happiness > ECSTATIC_ABOVE)
        return QString("ecstatic");
    if (is_happy())
        return QString("content");
    if (happiness < SAD_BELOW)
        return QString("sad");
    return std::nullopt;
}

QString PetStats::name() const
{
    // Tests whether an own name is present, not what it says. The legacy name is filled in only
    // for the first pet of a type.
    return own_name_.value_or(legacy_name_);
}

void PetStats::set_name(const QString &name)
{
    own_name_ = name;
    save();
}

void PetStats::save() const
{
    preferences::update(saving_edit(), "pet_stats/" + pet_id);
}

void PetStats::save_soon() const
{
    preferences::update_soon(saving_edit(), "pet_stats/" + pet_id);
}

// Copies the values instead of capturing the pet, so the edit can run later, even after the pet is
// gone. As it carries the full stats, a newer edit can replace an older one.
RecordEdit PetStats::saving_edit() const
{
    SavedPetStats saved;
    saved.hunger = hunger;
    saved.happiness = happiness;
    saved.energy = energy;
    saved.last_pet_time = last_pet_time;
    saved.last_feed_time = last_feed_time;
    saved.pet_count = pet_count;
    saved.name = own_name_;
    const std::string id = pet_id.toStdString();
    return [saved, id](JsonRecord &record) { return saved.store(record, id); };
}
