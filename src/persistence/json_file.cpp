#include "json_file.h"

#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <cstdio>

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
    if (!file.commit())
        return file.errorString();
    return {};
}

QString app_data_dir()
{
    const QString folder = QDir(platform::folders().home()).filePath(".pippaloo");
    if (!QDir().mkpath(folder)) {
        std::printf("Could not create the data folder %s\n", qUtf8Printable(folder));
        std::fflush(stdout);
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
    if (value->is_number_integer())
        return value->get<long long>();
    const double result = value->get<double>();
    return std::isfinite(result) && std::fabs(result) < 9e18 ? static_cast<long long>(result) : fallback;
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
