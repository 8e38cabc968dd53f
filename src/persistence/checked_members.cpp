/*
 * Reads single members of a JSON object, putting usable values in place of bad ones. Each reader
 * looks its member up, checks the type and then any range, and notes damage in one shared flag
 * that stays set, so the caller asks for it after reading everything. The object is held by
 * reference and must outlive the reader.
 */
#include "checked_members.h"

#include <algorithm>
#include <climits>
#include <cmath>

CheckedMembers::CheckedMembers(const JsonRecord &object) : object_(object) {}

const JsonRecord *CheckedMembers::member(const char *key) const
{
    if (!object_.is_object())
        return nullptr;
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

double CheckedMembers::number(const char *key, double fallback, double low, double high)
{
    const JsonRecord *value = member(key);
    if (!value)
        return fallback;
    // A number too large for a double (1e400) parses as infinity.
    if (!value->is_number() || !std::isfinite(value->get<double>())) {
        // A stored null lands here too: it is present but no number, so unlike a missing member it
        // counts as damage.
        note_damage();
        return fallback;
    }
    const double number = value->get<double>();
    if (number < low || number > high) {
        note_damage();
        // With a range of 0 to 100, a stored 130 reads as 100 and is noted.
        return std::clamp(number, low, high);
    }
    return number;
}

long long CheckedMembers::whole(const char *key, long long fallback, long long low, long long high)
{
    const JsonRecord *value = member(key);
    if (!value)
        return fallback;
    long long whole = 0;
    // Tested first because the library's integer test also accepts unsigned values, and reading
    // one above LLONG_MAX as signed would turn it negative.
    if (value->is_number_unsigned()) {
        whole = static_cast<long long>(std::min<unsigned long long>(value->get<unsigned long long>(), LLONG_MAX));
    } else if (value->is_number_integer()) {
        whole = value->get<long long>();
    } else if (value->is_number_float() && std::isfinite(value->get<double>())) {
        const double number = value->get<double>();
        // 7.0 passes quietly as 7, while 7.9 also gives 7 but is noted.
        if (std::trunc(number) != number)
            note_damage();
        // Converting a double beyond the range of long long is undefined, so 1e300 is cut to 9e18
        // before the cast.
        constexpr double LIMIT = 9e18; // just inside the range of long long
        whole = static_cast<long long>(std::clamp(number, -LIMIT, LIMIT));
    } else {
        note_damage();
        return fallback;
    }
    if (whole < low || whole > high) {
        note_damage();
        return std::clamp(whole, low, high);
    }
    return whole;
}

std::optional<QString> CheckedMembers::text_or_null(const char *key)
{
    const JsonRecord *value = member(key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string()) {
        note_damage();
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

QStringList CheckedMembers::texts(const char *key, const QStringList &fallback)
{
    const JsonRecord *value = member(key);
    if (!value)
        return fallback;
    QStringList texts;
    // The fallback stands only for a missing member; a value of another type gives an empty list.
    if (!value->is_array()) {
        note_damage();
        return texts;
    }
    for (const JsonRecord &entry : *value) {
        if (entry.is_string())
            texts.append(QString::fromStdString(entry.get<std::string>()));
        else
            note_damage();
    }
    return texts;
}
