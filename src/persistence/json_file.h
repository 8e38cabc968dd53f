// One JSON object per file, read forgivingly and written safely: members in
// order, two-space indent, non-ASCII escaped, no final newline, replaced
// atomically, and a file we cannot understand is kept aside, never lost.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

using JsonRecord = nlohmann::ordered_json;

namespace json_file {

enum class ReadStatus { Missing, Ok, Unreadable };

struct ReadResult {
    JsonRecord record = JsonRecord::object(); // always an object
    ReadStatus status = ReadStatus::Missing;
};

ReadResult read(const QString &path);

// The exact text of a record as it is stored.
std::string serialise(const JsonRecord &record);

// Writes the record over the file. A file that is there but cannot be read
// as an object is first renamed aside (see aside_name) so its content
// survives. Returns an empty text on success, otherwise what went wrong.
QString write(const QString &path, const JsonRecord &record);

// "<path>.broken-<n>", the first n that is free.
QString aside_name(const QString &path);

// The data folder ".pippaloo" in the home folder, created when missing.
QString app_data_dir();

} // namespace json_file

// Readers of single members that answer the caller's default whenever the
// member is missing or of another type, so hand-edited files never throw.
namespace json_value {

bool boolean(const JsonRecord &object, const char *key, bool fallback);
double number(const JsonRecord &object, const char *key, double fallback);
long long whole(const JsonRecord &object, const char *key, long long fallback);
// A tally (XP, coins, pettings): a negative number reads as 0 and a huge one
// is capped far below the point where adding to it could overflow.
constexpr long long MAX_COUNT = 1'000'000'000'000'000;
long long count(const JsonRecord &object, const char *key, long long fallback);
QString text(const JsonRecord &object, const char *key, const QString &fallback);
// The member if it is an object, else an empty object.
JsonRecord object(const JsonRecord &object, const char *key);

} // namespace json_value
