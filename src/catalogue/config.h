// Process-wide settings: fixed constants, the debug switch, the animation
// speed, and the pet type chosen last. Everything else about a pet's type
// belongs to its own window.
#pragma once

#include "cat_types.h"
#include "persistence/json_file.h"

#include <QString>

namespace config {

constexpr int WINDOW_WIDTH = 96;
constexpr int WINDOW_HEIGHT = 96;
constexpr bool ALWAYS_ON_TOP = true;
constexpr int SPRITE_WIDTH = 32;
constexpr int SPRITE_HEIGHT = 32;
inline const QString IDLE_ANIMATION_NAME = QStringLiteral("idle");
inline const QString DRAG_ANIMATION_NAME = QStringLiteral("idle2");
constexpr int WALK_SPEED = 1;
constexpr bool GRAVITY_ENABLED = true;
constexpr double GRAVITY_STRENGTH = 0.5;
constexpr bool BOUNCE_ENABLED = false;
constexpr bool DETECT_SCREEN_EDGES = true;
constexpr int WANDER_INTERVAL = 2000;
constexpr int MOOD_DURATION_MIN = 10000;
constexpr int MOOD_DURATION_MAX = 30000;
inline const QString ITEMS_BASE_PATH = QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/CatItems/CatToys");
constexpr int DEFAULT_ANIMATION_SPEED = 150;
constexpr int MIN_ANIMATION_SPEED = 50; // the settings dialog's range, in milliseconds per frame
constexpr int MAX_ANIMATION_SPEED = 300;
constexpr int DEFAULT_ACTIVITY_FREQUENCY = 5;
constexpr int MIN_ACTIVITY_FREQUENCY = 1;
constexpr int MAX_ACTIVITY_FREQUENCY = 10;

// The user's settings, from "preferences.json": read at start and again
// whenever the settings are saved, and then in force for every pet at once.
extern int ANIMATION_SPEED;    // milliseconds per animation frame
extern int ACTIVITY_FREQUENCY; // how often idle pets choose something new, 1 to 10
extern bool CLIMB_ON_WINDOWS;  // pets stand and perch on other programs' windows
// Pets, items and hearts hide on a screen whose active window is fullscreen.
extern bool HIDE_OVER_FULLSCREEN;
// Off as shipped; PIPPALOO_DEBUG=1 in the environment switches it on for a run.
extern bool DEBUG_MODE;

// The key of the pet type chosen last in any window (at start, the pet
// remembered from the last run): what a new companion becomes.
extern QString LAST_CHOSEN_TYPE;

// Takes the remembered last pet ("mochi" when there is none or it is
// unknown) as the type chosen last, and the stored settings.
void initialize();

// Puts the stored settings in force: the animation speed and the activity
// frequency, each held to the range the settings dialog offers, and the
// climbing and fullscreen switches.
void apply_stored_settings(const JsonRecord &preferences);

// How long an idle pet waits before it chooses again, for a wait of
// `default_wait` milliseconds at the default frequency: 10 halves it, 1 makes
// it five times longer.
int idle_wait(int default_wait);

// The absolute path of a resource, from a folder the program's pictures were
// put in with it, else from the working folder. Existence is not tested.
QString get_resource_path(const QString &relative_path);

// Records a type the user chose for a pet: it becomes the type chosen last
// and is remembered as the last pet. False, with nothing changed, for a key
// the catalogue lacks.
bool choose_pet_type(const QString &cat_type);

// The catalogue entry of the type chosen last.
const PetTypeEntry &last_chosen_entry();

// Prints a diagnostic line, only while DEBUG_MODE is on.
void debug_line(const QString &line);

} // namespace config
