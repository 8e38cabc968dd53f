#include "pushed_window_list.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// A whole number within the given bounds, or nothing: JSON numbers are
// doubles, and a hostile one may be NaN, huge or fractional.
std::optional<std::int64_t> whole_number(const QJsonValue &value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number < low || number > high || number != std::floor(number))
        return std::nullopt;
    return std::int64_t(number);
}

std::optional<int> coordinate(const QJsonObject &window, const char *key)
{
    const std::optional<std::int64_t> value =
        whole_number(window.value(QLatin1String(key)), -MAX_PUSHED_COORDINATE, MAX_PUSHED_COORDINATE);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

// The pets know the window they stand on by its handle from one listing to
// the next, so the same id must give the same handle. Ids are hashed rather
// than used as numbers because KWin's are UUID strings.
std::optional<std::uintptr_t> handle_of(const QJsonValue &id)
{
    QByteArray key;
    if (id.isString() && !id.toString().isEmpty())
        key = id.toString().toUtf8();
    else if (const std::optional<std::int64_t> number = whole_number(id, 0, 9007199254740992.0))
        key = QByteArray::number(qlonglong(*number));
    else
        return std::nullopt;
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    std::uintptr_t handle = 0;
    std::memcpy(&handle, digest.constData(), sizeof handle);
    return handle == 0 ? 1 : handle; // 0 is no window's
}

bool flag(const QJsonObject &window, const char *key, bool otherwise)
{
    const QJsonValue value = window.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : otherwise;
}

std::optional<RawWindow> shown_window(const QJsonValue &entry, std::int64_t own_pid)
{
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject window = entry.toObject();
    // A window of unknown state is taken as hidden: a pet standing on
    // something that is not there would look stuck in the air.
    if (flag(window, "minimized", true) || !flag(window, "current_desktop", false))
        return std::nullopt;
    if (whole_number(window.value(QLatin1String("pid")), 0, 4294967295.0) == std::optional<std::int64_t>(own_pid))
        return std::nullopt;
    const std::optional<std::uintptr_t> handle = handle_of(window.value(QLatin1String("id")));
    const std::optional<int> x = coordinate(window, "x");
    const std::optional<int> y = coordinate(window, "y");
    const std::optional<int> width = coordinate(window, "width");
    const std::optional<int> height = coordinate(window, "height");
    if (!handle || !x || !y || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return RawWindow{*handle, true, QRect(*x, *y, *width, *height),
                     window.value(QLatin1String("title")).toString().left(MAX_PUSHED_TITLE)};
}

std::optional<QPoint> pointer_of(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject pointer = value.toObject();
    const std::optional<int> x = coordinate(pointer, "x");
    const std::optional<int> y = coordinate(pointer, "y");
    return x && y ? std::optional<QPoint>(QPoint(*x, *y)) : std::nullopt;
}

} // namespace

std::optional<PushedWindows> parse_pushed_windows(const QByteArray &text, std::int64_t own_pid)
{
    if (text.size() > MAX_PUSHED_BYTES)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue windows = document.object().value(QLatin1String("windows"));
    if (!windows.isArray())
        return std::nullopt;

    PushedWindows pushed;
    const QJsonArray bottom_first = windows.toArray();
    for (auto entry = bottom_first.end(); entry != bottom_first.begin();) {
        if (pushed.windows.size() == MAX_PUSHED_WINDOWS)
            break;
        --entry;
        if (std::optional<RawWindow> window = shown_window(*entry, own_pid)) {
            const QJsonObject fields = entry->toObject();
            if (flag(fields, "fullscreen", false) && flag(fields, "active", false))
                pushed.active_fullscreen.push_back(window->rect);
            pushed.windows.push_back(std::move(*window));
        }
    }
    pushed.pointer = pointer_of(document.object().value(QLatin1String("pointer")));
    return pushed;
}

} // namespace platform
