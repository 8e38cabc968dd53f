#include "preferences.h"

#include "platform/output.h"

#include <QDir>
#include <cstdio>

namespace preferences {

QString get_app_data_dir()
{
    return json_file::app_data_dir();
}

QString preferences_file()
{
    return QDir(get_app_data_dir()).filePath("preferences.json");
}

JsonRecord load_preferences()
{
    return json_file::read(preferences_file()).record;
}

void save_preferences(const JsonRecord &preferences)
{
    const QString error = json_file::write(preferences_file(), preferences);
    if (!error.isEmpty()) {
        platform::print_line("Failed to save preferences: " + error);
    }
}

std::optional<QString> get_last_pet()
{
    const JsonRecord record = load_preferences();
    const auto found = record.find("last_pet");
    if (found == record.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

void set_last_pet(const QString &pet_type)
{
    JsonRecord record = load_preferences();
    record["last_pet"] = pet_type.toStdString();
    save_preferences(record);
}

} // namespace preferences
