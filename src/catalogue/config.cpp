#include "config.h"

#include "persistence/preferences.h"
#include "platform/output.h"
#include "platform/seams.h"

#include <QDir>
#include <QFileInfo>

namespace config {

int ANIMATION_SPEED = DEFAULT_ANIMATION_SPEED;
bool DEBUG_MODE = false;
QString CURRENT_CAT_TYPE;
QString SPRITE_TYPE = QStringLiteral("individual");
QString SPRITE_BASE_PATH;
AnimationMap ANIMATION_FILES;
bool WANDER_ENABLED = false;
QString WALK_ANIMATION_NAME = QStringLiteral("run");

namespace {

// The per-type variables, set the same way at start and on every switch, so
// a pet remembered from yesterday wanders and walks as it did then.
void apply_entry(const PetTypeEntry &entry)
{
    CURRENT_CAT_TYPE = entry.key;
    SPRITE_BASE_PATH = entry.base_path;
    ANIMATION_FILES = entry.animations;
    WANDER_ENABLED = entry.can_walk;
    WALK_ANIMATION_NAME =
        entry.animal_type_or_cat() == QLatin1String("bird") ? QStringLiteral("walk") : QStringLiteral("run");
}

} // namespace

void initialize()
{
    ANIMATION_SPEED = DEFAULT_ANIMATION_SPEED;
    DEBUG_MODE = qEnvironmentVariableIntValue("PIPPALOO_DEBUG") != 0;
    SPRITE_TYPE = QStringLiteral("individual");

    const std::optional<QString> last_pet = preferences::get_last_pet();
    const PetTypeEntry *entry = last_pet && !last_pet->isEmpty() ? find_cat_type(*last_pet) : nullptr;
    apply_entry(entry ? *entry : *find_cat_type(DEFAULT_CAT));
}

QString get_resource_path(const QString &relative_path)
{
    const platform::Folders &folders = platform::folders();
    // A user's own picture pack wins over everything.
    const QString user_base = qEnvironmentVariable("PIPPALOO_RESOURCES");
    if (!user_base.isEmpty())
        return QDir::cleanPath(QDir(user_base).absoluteFilePath(relative_path));
    for (const QString &base : folders.packaged_resource_bases()) {
        if (QFileInfo(QDir(base).filePath("sprites")).isDir())
            return QDir::cleanPath(QDir(base).filePath(relative_path));
    }
    return QDir::cleanPath(QDir(folders.working_folder()).filePath(relative_path));
}

bool switch_cat_type(const QString &cat_type)
{
    const PetTypeEntry *entry = find_cat_type(cat_type);
    if (!entry)
        return false;
    apply_entry(*entry);
    preferences::set_last_pet(cat_type);
    return true;
}

void debug_line(const QString &line)
{
    if (DEBUG_MODE)
        platform::print_line(line);
}

const PetTypeEntry *current_entry()
{
    return find_cat_type(CURRENT_CAT_TYPE);
}

} // namespace config
