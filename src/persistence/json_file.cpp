#include "json_file.h"

#include "platform/output.h"

#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace json_file {

ReadResult read(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    result.status = ReadStatus::Unreadable;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    // The parser takes a NUL byte for the end of the text, so a valid start
    // followed by garbage would pass and the garbage be lost on the next save.
    if (bytes.contains('\0'))
        return result;
    JsonRecord parsed = JsonRecord::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return result;
    result.record = std::move(parsed);
    result.status = ReadStatus::Ok;
    return result;
}

std::string serialise(const JsonRecord &record)
{
    return record.dump(2, ' ', true, JsonRecord::error_handler_t::replace);
}

QString aside_name(const QString &path)
{
    for (int n = 1;; ++n) {
        const QString candidate = path + ".broken-" + QString::number(n);
        if (!QFile::exists(candidate))
            return candidate;
    }
}

QString write(const QString &path, const JsonRecord &record)
{
    if (read(path).status == ReadStatus::Unreadable) {
        const QString aside = aside_name(path);
        if (!QFile::rename(path, aside))
            return "could not keep the unreadable " + path + " aside as " + aside;
    }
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

double number(const JsonRecord &object, const char *key, double fallback)
{
    const JsonRecord *value = member(object, key);
    if (!value || !value->is_number())
        return fallback;
    const double result = value->get<double>();
    return std::isfinite(result) ? result : fallback;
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

long long count(const JsonRecord &object, const char *key, long long fallback)
{
    return std::clamp(whole(object, key, fallback), 0LL, MAX_COUNT);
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
