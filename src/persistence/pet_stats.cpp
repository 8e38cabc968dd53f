#include "pet_stats.h"

#include "platform/seams.h"
#include "preferences.h"

#include <algorithm>

namespace {

constexpr double STAT_MAX = 100;
constexpr double STAT_MIN = 0;

constexpr double STEP_INTERVAL_SECONDS = 60;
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

double raised(double value, double gain)
{
    return std::min(STAT_MAX, value + gain);
}
double lowered(double value, double loss)
{
    return std::max(STAT_MIN, value - loss);
}

} // namespace

PetStats::PetStats(const QString &pet_id) : pet_id(pet_id), last_update(now())
{
    const JsonRecord all_stats = json_value::object(preferences::load_preferences(), "pet_stats");
    const JsonRecord saved = json_value::object(all_stats, pet_id.toStdString().c_str());
    hunger = json_value::number(saved, "hunger", hunger);
    happiness = json_value::number(saved, "happiness", happiness);
    energy = json_value::number(saved, "energy", energy);
    last_pet_time = json_value::number(saved, "last_pet_time", last_pet_time);
    last_feed_time = json_value::number(saved, "last_feed_time", last_feed_time);
    pet_count = json_value::count(saved, "pet_count", pet_count);
}

void PetStats::update()
{
    const double current = now();
    // One step per call however long the gap, so a suspended computer does
    // not wake up to a starving pet.
    if (current - last_update <= STEP_INTERVAL_SECONDS)
        return;
    hunger = lowered(hunger, HUNGER_PER_STEP);
    energy = lowered(energy, ENERGY_PER_STEP);
    if (happiness < HAPPINESS_DRIFT_CEILING)
        happiness = raised(happiness, HAPPINESS_PER_STEP);
    last_update = current;
    save();
}

bool PetStats::feed()
{
    const double current = now();
    if (current - last_feed_time < FEED_COOLDOWN_SECONDS)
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
    if (current - last_pet_time < PET_COOLDOWN_SECONDS)
        return false;
    happiness = raised(happiness, PET_HAPPINESS_GAIN);
    ++pet_count;
    last_pet_time = current;
    save();
    return true;
}

bool PetStats::play()
{
    if (energy < PLAY_MIN_ENERGY)
        return false;
    energy = lowered(energy, PLAY_ENERGY_COST);
    happiness = raised(happiness, PLAY_HAPPINESS_GAIN);
    save();
    return true;
}

void PetStats::rest()
{
    energy = raised(energy, REST_ENERGY_GAIN);
    save();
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

void PetStats::save() const
{
    JsonRecord record = preferences::load_preferences();
    // Anything but an object under "pet_stats" cannot hold entries; it is
    // replaced rather than thrown over.
    if (!record["pet_stats"].is_object())
        record["pet_stats"] = JsonRecord::object();
    JsonRecord entry = JsonRecord::object();
    entry["hunger"] = hunger;
    entry["happiness"] = happiness;
    entry["energy"] = energy;
    entry["last_pet_time"] = last_pet_time;
    entry["last_feed_time"] = last_feed_time;
    entry["pet_count"] = pet_count;
    record["pet_stats"][pet_id.toStdString()] = std::move(entry);
    preferences::save_preferences(record);
}
