#include "preferences.h"

#include "change_queue.h"

#include <QDir>

namespace preferences {
namespace {

SharedRecordFile &file()
{
    static SharedRecordFile file(preferences_file(), "preferences");
    return file;
}

ChangeQueue &waiting_changes()
{
    // Calling file() here completes the file object first, so at exit it is destroyed after this
    // pointer.
    static const std::shared_ptr<ChangeQueue> queue = std::make_shared<ChangeQueue>(file());
    return *queue;
}

} // namespace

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
    return waiting_changes().with_waiting(file().read().record);
}

void save_preferences(const JsonRecord &preferences)
{
    // Only an object is a record; anything else would leave nothing to save.
    if (!preferences.is_object())
        return;
    // Ignores the record it is given, so whatever was added there since the caller loaded its copy
    // is replaced too.
    update([preferences](JsonRecord &record) {
        record = preferences;
        return Repair::None;
    });
}

void update(const RecordEdit &change, const QString &slot)
{
    waiting_changes().submit(change, slot);
}

void update_soon(const RecordEdit &change, const QString &slot)
{
    waiting_changes().submit_soon(change, slot);
}

std::optional<QString> get_last_pet()
{
    const JsonRecord record = load_preferences();
    const auto found = record.find("last_pet");
    // Checked first because get<std::string>() throws on any other type.
    if (found == record.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

void set_last_pet(const QString &pet_type)
{
    update(
        [name = pet_type.toStdString()](JsonRecord &record) {
            const auto found = record.find("last_pet");
            // Must be worked out before the assignment below overwrites the old value; a missing
            // member is not damage.
            const bool was_damaged = found != record.end() && !found->is_string();
            record["last_pet"] = name;
            return was_damaged ? Repair::ReplacedDamagedValues : Repair::None;
        },
        "last_pet");
}

QStringList get_open_pets()
{
    const JsonRecord record = load_preferences();
    const auto found = record.find("open_pets");
    QStringList types;
    if (found == record.end() || !found->is_array())
        return types;
    for (const JsonRecord &entry : *found)
        if (entry.is_string())
            types << QString::fromStdString(entry.get<std::string>());
    return types;
}

void set_open_pets_soon(const QStringList &pet_types)
{
    JsonRecord list = JsonRecord::array();
    for (const QString &type : pet_types)
        list.push_back(type.toStdString());
    update_soon(
        [list](JsonRecord &record) {
            const auto found = record.find("open_pets");
            const bool was_damaged = found != record.end() && !found->is_array();
            record["open_pets"] = list;
            return was_damaged ? Repair::ReplacedDamagedValues : Repair::None;
        },
        "open_pets");
}

bool save_waiting_changes(std::chrono::milliseconds wait)
{
    return waiting_changes().save_waiting(wait);
}

void forget_waiting_changes()
{
    waiting_changes().clear();
}

} // namespace preferences
