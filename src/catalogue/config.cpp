/*
 * Holds the settings shared by the whole process and finds the program's resources. initialize()
 * reads the debug switch from the environment and the rest from the stored preferences, passing
 * these to apply_stored_settings(), which can be called again later. The settings are plain
 * globals with no lock around them.
 */
#include "config.h"

#include "persistence/preferences.h"
#include "platform/output.h"
#include "platform/seams.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace config {

int ANIMATION_SPEED = DEFAULT_ANIMATION_SPEED;
int ACTIVITY_FREQUENCY = DEFAULT_ACTIVITY_FREQUENCY;
bool CLIMB_ON_WINDOWS = true;
bool HIDE_OVER_FULLSCREEN = true;
bool DEBUG_MODE = false;
QString LAST_CHOSEN_TYPE; // set by initialize(); an unknown key reads as the default cat

void initialize()
{
    DEBUG_MODE = qEnvironmentVariableIntValue("PIPPALOO_DEBUG") != 0;
    const JsonRecord preferences = preferences::load_preferences();
    const QString last_pet = json_value::text(preferences, "last_pet", QString());
    LAST_CHOSEN_TYPE = find_cat_type(last_pet) ? last_pet : DEFAULT_CAT;
    apply_stored_settings(preferences);
}

void apply_stored_settings(const JsonRecord &preferences)
{
    // A hand-edited speed of 0 would spin the animation timer.
    ANIMATION_SPEED =
        int(std::clamp<long long>(json_value::whole(preferences, "animation_speed", DEFAULT_ANIMATION_SPEED),
                                  MIN_ANIMATION_SPEED, MAX_ANIMATION_SPEED));
    // The lower bound of 1 also keeps idle_wait() from dividing by zero. Clamping comes before the
    // conversion to int, so a huge stored number ends at 10 instead of being cut to some other
    // value.
    ACTIVITY_FREQUENCY =
        int(std::clamp<long long>(json_value::whole(preferences, "activity_frequency", DEFAULT_ACTIVITY_FREQUENCY),
                                  MIN_ACTIVITY_FREQUENCY, MAX_ACTIVITY_FREQUENCY));
    CLIMB_ON_WINDOWS = json_value::boolean(preferences, "climb_on_windows", true);
    HIDE_OVER_FULLSCREEN = json_value::boolean(preferences, "hide_over_fullscreen", true);
}

int idle_wait(int default_wait)
{
    // Multiplying first keeps the rounding loss below one millisecond: 2000 at frequency 3 gives
    // 10000 / 3 = 3333, while dividing first would give 3330.
    return default_wait * DEFAULT_ACTIVITY_FREQUENCY / ACTIVITY_FREQUENCY;
}

QString get_resource_path(const QString &relative_path)
{
    const platform::Folders &folders = platform::folders();
    // A user's own picture pack wins over everything.
    const QString user_base = qEnvironmentVariable("PIPPALOO_RESOURCES");
    if (!user_base.isEmpty())
        return QDir::cleanPath(QDir(user_base).absoluteFilePath(relative_path));
    for (const QString &base : folders.packaged_resource_bases()) {
        // A base is chosen for having a "sprites" folder, not for having the file asked for; a
        // file missing there does not lead on to the next base.
        if (QFileInfo(QDir(base).filePath("sprites")).isDir())
            return QDir::cleanPath(QDir(base).filePath(relative_path));
    }
    return QDir::cleanPath(QDir(folders.working_folder()).filePath(relative_path));
}

bool choose_pet_type(const QString &cat_type)
{
    if (!find_cat_type(cat_type))
        return false;
    LAST_CHOSEN_TYPE = cat_type;
    preferences::set_last_pet(cat_type);
    return true;
}

const PetTypeEntry &last_chosen_entry()
{
    const PetTypeEntry *entry = find_cat_type(LAST_CHOSEN_TYPE);
    return entry ? *entry : *find_cat_type(DEFAULT_CAT);
}

void debug_line(const QString &line)
{
    if (DEBUG_MODE)
        platform::print_line(line);
}

} // namespace config
