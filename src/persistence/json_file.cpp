#include "json_file.h"

#include "platform/file_read.h"
#include "platform/output.h"
#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

namespace json_file {
namespace {

ReadResult damaged(const QString &problem)
{
    ReadResult result;
    result.status = ReadStatus::Damaged;
    result.problem = problem;
    return result;
}

// Counts the nesting of arrays and objects outside strings, the way the
// parser will meet it, and stops as soon as it passes the limit.
bool nested_deeper_than(const QByteArray &bytes, int limit)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if ((c == '[' || c == '{') && ++depth > limit)
            return true;
        else if (c == ']' || c == '}')
            depth = std::max(0, depth - 1);
    }
    return false;
}

} // namespace

ReadResult parse(const QByteArray &bytes)
{
    if (nested_deeper_than(bytes, MAX_NESTING))
        return damaged(QString("it is nested deeper than %1 levels").arg(MAX_NESTING));
    // The parser takes a NUL byte for the end of the text, so a valid start
    // followed by garbage would pass and the garbage be lost on the next save.
    if (bytes.contains('\0'))
        return damaged("it is not a JSON object");
    JsonRecord parsed = JsonRecord::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return damaged("it is not a JSON object");
    ReadResult result;
    result.record = std::move(parsed);
    result.status = ReadStatus::Ok;
    return result;
}

ReadResult read(const QString &path)
{
    using Outcome = platform::FileRead::Outcome;
    const platform::FileRead file = platform::read_regular_file(path, MAX_FILE_BYTES);
    switch (file.outcome) {
    case Outcome::Missing:
        return {};
    case Outcome::Read:
        return parse(file.bytes);
    case Outcome::NotRegular:
        return damaged("it is not a regular file");
    case Outcome::TooLarge:
        return damaged(QString("it is larger than %1 MiB").arg(MAX_FILE_BYTES / (1024 * 1024)));
    case Outcome::Unreadable:
        break;
    }
    ReadResult result;
    result.status = ReadStatus::Unreadable;
    result.problem = file.error;
    return result;
}

std::string serialise(const JsonRecord &record)
{
    return record.dump(2, ' ', true, JsonRecord::error_handler_t::replace);
}

QString write(const QString &path, const JsonRecord &record)
{
    const std::string text = serialise(record);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return file.errorString();
    // Qt 5's commit() ignores a failure of its own final flush and renames
    // the cut-short file over the good one (a full disk does this), so the
    // flush is made and checked here. Qt only says "Unknown error" then.
    errno = 0;
    if (!file.flush())
        return errno ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

QString aside_name(const QString &path)
{
    for (int n = 1;; ++n) {
        const QString candidate = path + ".broken-" + QString::number(n);
        // A link that leads nowhere takes up its name all the same.
        const QFileInfo taken(candidate);
        if (!taken.exists() && !taken.isSymLink())
            return candidate;
    }
}

QString set_aside(const QString &path, const QString &why)
{
    const QString aside = aside_name(path);
    // QDir renames the entry itself: a link stays a link, and nothing is
    // copied, as QFile::rename would try when renaming fails.
    if (!QDir().rename(path, aside))
        return "could not keep " + path + " aside as " + aside;
    platform::print_line("Kept " + path + " aside as " + aside + ": " + why);
    return {};
}

QString keep_copy(const QString &path, const QString &why)
{
    const QString aside = aside_name(path);
    if (!QFile::copy(path, aside))
        return "could not keep a copy of " + path + " as " + aside;
    platform::print_line("Kept a copy of " + path + " as " + aside + ": " + why);
    return {};
}

QString app_data_dir()
{
    const QString folder = QDir(platform::folders().home()).filePath(".pippaloo");
    if (!QDir().mkpath(folder)) {
        platform::print_line("Could not create the data folder " + folder);
    }
    return folder;
}

} // namespace json_file

namespace json_value {
namespace {

const JsonRecord *member(const JsonRecord &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

bool boolean(const JsonRecord &object, const char *key, bool fallback)
{
    const JsonRecord *value = member(object, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

long long whole(const JsonRecord &object, const char *key, long long fallback)
{
    const JsonRecord *value = member(object, key);
    if (!value || !value->is_number())
        return fallback;
    // Out-of-range numbers saturate instead of wrapping round.
    if (value->is_number_unsigned())
        return static_cast<long long>(std::min<unsigned long long>(value->get<unsigned long long>(), LLONG_MAX));
    if (value->is_number_integer())
        return value->get<long long>();
    const double result = value->get<double>();
    if (!std::isfinite(result))
        return fallback;
    constexpr double LIMIT = 9e18; // just inside the range of long long
    return static_cast<long long>(std::clamp(result, -LIMIT, LIMIT));
}

QString text(const JsonRecord &object, const char *key, const QString &fallback)
{
    const JsonRecord *value = member(object, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : fallback;
}

JsonRecord object(const JsonRecord &object, const char *key)
{
    const JsonRecord *value = member(object, key);
    return value && value->is_object() ? *value : JsonRecord::object();
}

} // namespace json_value
