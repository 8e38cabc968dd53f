// The user's "preferences.json": last pet, per-type stats and settings.
// No copy is kept in memory: every reader loads the file afresh, every
// writer loads, changes its own keys and saves the whole record at once.
#pragma once

#include "json_file.h"

#include <optional>

namespace preferences {

QString get_app_data_dir();
QString preferences_file();

JsonRecord load_preferences(); // an empty object when nothing readable is there
void save_preferences(const JsonRecord &preferences);

std::optional<QString> get_last_pet();
void set_last_pet(const QString &pet_type);

} // namespace preferences
