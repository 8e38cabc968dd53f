/*
 * Asks a desktop service over D-Bus for the idle time and hands the outcome to a callback. One
 * question is in flight at a time, marked by pending_; its reply, error or timeout arrives on the
 * event loop, where idle_ms_from_reply turns it into milliseconds or nothing.
 */
#include "bus_idle_time.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QVariant>
#include <limits>

namespace platform::wayland {
namespace {

// The desktop answers at once; one that hangs is taken to say nothing.
constexpr int CALL_TIMEOUT_MS = 2000;

} // namespace

std::optional<qint64> idle_ms_from_reply(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    const QVariant value = reply.arguments().front();
    const int type = value.userType();
    if (type == QMetaType::UInt)
        return qint64(value.toUInt());
    // A larger value would turn negative as a qint64, so it counts as no answer.
    if (type == QMetaType::ULongLong && value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value.toULongLong());
    return std::nullopt;
}

BusIdleTime::BusIdleTime(BusIdleQuestion question, QString description)
    : question_(question), description_(std::move(description))
{
}

void BusIdleTime::ask(QObject &context, Answer answer)
{
    if (pending_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a bus the callback runs before ask returns.
        answer(std::nullopt);
        return;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(question_.service, question_.path, question_.interface, question_.method);
    // A child of the context: gone with it, the answer is never given.
    pending_ = new QDBusPendingCallWatcher(bus.asyncCall(call, CALL_TIMEOUT_MS), &context);
    QObject::connect(pending_, &QDBusPendingCallWatcher::finished, &context,
                     [this, answer = std::move(answer)](QDBusPendingCallWatcher *finished) {
                         // Cleared before the answer is given, so the callback may ask again at
                         // once. The watcher is still emitting its signal, hence deleteLater.
                         pending_ = nullptr;
                         finished->deleteLater();
                         answer(idle_ms_from_reply(finished->reply()));
                     });
}

} // namespace platform::wayland
