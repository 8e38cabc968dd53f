#include "pet_records.h"

namespace pet_records {
namespace {

constexpr QChar ORDINAL_MARK = '#';

} // namespace

QString record_key(const QString &type_key, int ordinal)
{
    if (ordinal <= 1)
        return type_key;
    return type_key + ORDINAL_MARK + QString::number(ordinal);
}

QString key_for_new_pet(const QString &type_key, const QStringList &open_record_keys)
{
    // A list of n keys leaves one of the first n + 1 ordinals free.
    for (int ordinal = 1;; ++ordinal) {
        const QString key = record_key(type_key, ordinal);
        if (!open_record_keys.contains(key))
            return key;
    }
}

bool is_first_of_type(const QString &record_key)
{
    return !record_key.contains(ORDINAL_MARK);
}

} // namespace pet_records
