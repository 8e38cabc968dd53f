// Process-wide settings: fixed constants, and the few variables that say
// which pet type is shown now. One set for the whole program: a pet switch in
// any window changes what every window reads from here on.
#pragma once

#include "cat_types.h"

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

// Changed by the settings dialog on Save.
extern int ANIMATION_SPEED;
// Off as shipped; PIPPALOO_DEBUG=1 in the environment switches it on for a run.
extern bool DEBUG_MODE;

// Describe the pet type shown now; written by initialize and switch_cat_type.
extern QString CURRENT_CAT_TYPE;
extern QString SPRITE_TYPE;
extern QString SPRITE_BASE_PATH;
extern AnimationMap ANIMATION_FILES; // a copy of the current type's animations
extern bool WANDER_ENABLED;
extern QString WALK_ANIMATION_NAME;

// Chooses the pet type at start from the remembered last pet ("mochi" when
// there is none or it is unknown) and sets every variable from its entry.
void initialize();

// The absolute path of a resource, from a folder the program's pictures were
// put in with it, else from the working folder. Existence is not tested.
QString get_resource_path(const QString &relative_path);

// Switches the whole program to a pet type and remembers it as the last pet.
// False, with nothing changed, for a key the catalogue lacks.
bool switch_cat_type(const QString &cat_type);

// Prints a diagnostic line, only while DEBUG_MODE is on.
void debug_line(const QString &line);

// The entry of CURRENT_CAT_TYPE, or nullptr.
const PetTypeEntry *current_entry();

} // namespace config
