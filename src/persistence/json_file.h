// One JSON object per file, read without trusting the file and written
// safely: members in order, two-space indent, non-ASCII escaped, no final
// newline, replaced atomically. What cannot be read as a record is kept
// aside under a new name, never lost.
#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

using JsonRecord = nlohmann::ordered_json;

namespace json_file {

// Our records are a few kilobytes; anything this large is not one of them.
constexpr qint64 MAX_FILE_BYTES = 4 * 1024 * 1024;
// Our records nest three levels deep. The limit keeps a hostile file from
// exhausting the stack of the recursive code that copies, compares and
// writes parsed values.
constexpr int MAX_NESTING = 64;

enum class ReadStatus {
    Missing,    // no file yet
    Ok,         // a JSON object
    Damaged,    // not a record we can use: kept aside before the next save
    Unreadable, // the system would not let us read it: never saved over
};

struct ReadResult {
    JsonRecord record = JsonRecord::object(); // always an object, empty unless Ok
    ReadStatus status = ReadStatus::Missing;
    QString problem; // what is wrong, in words, when Damaged or Unreadable
};

// The record in a file's bytes: Ok or Damaged.
ReadResult parse(const QByteArray &bytes);
ReadResult read(const QString &path);

// The exact text of a record as it is stored.
std::string serialise(const JsonRecord &record);

// Replaces the file with the record, atomically. Gives an empty text on
// success, otherwise what went wrong; the old file is then untouched.
QString write(const QString &path, const JsonRecord &record);

// "<path>.broken-<n>", the first n that is free.
QString aside_name(const QString &path);
// Moves whatever stands at the path (file, folder, FIFO, link) to its aside
// name, or keeps a copy of the file there, and prints one line saying which
// file went where and why. Gives an empty text on success, else the error.
QString set_aside(const QString &path, const QString &why);
QString keep_copy(const QString &path, const QString &why);

// The data folder ".pippaloo" in the home folder, created when missing.
QString app_data_dir();

} // namespace json_file

// Readers of single members that answer the caller's default whenever the
// member is missing or of another type, so hand-edited files never throw.
namespace json_value {

bool boolean(const JsonRecord &object, const char *key, bool fallback);
long long whole(const JsonRecord &object, const char *key, long long fallback);
// The largest tally (XP, coins, pettings) kept: far below the point where
// adding to it could overflow.
constexpr long long MAX_COUNT = 1'000'000'000'000'000;
QString text(const JsonRecord &object, const char *key, const QString &fallback);
// The member if it is an object, else an empty object.
JsonRecord object(const JsonRecord &object, const char *key);

} // namespace json_value
