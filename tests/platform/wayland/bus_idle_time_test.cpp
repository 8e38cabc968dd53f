// What a desktop's reply on the bus says about the idle time: only one
// unsigned whole number counts; anything else says nothing.
#include "platform/wayland/bus_idle_time.h"

#include <QDBusMessage>
#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

namespace {

using platform::wayland::idle_ms_from_reply;

QDBusMessage reply_with(const QList<QVariant> &arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                       "org.freedesktop.ScreenSaver", "GetSessionIdleTime");
    return call.createReply(arguments);
}

TEST(BusIdleReply, TakesOneUnsignedNumberAndNothingElse)
{
    struct Case {
        const char *name;
        QDBusMessage reply;
        std::optional<qint64> idle_ms;
    };
    const quint64 too_large = quint64(std::numeric_limits<qint64>::max()) + 1;
    QDBusMessage call = QDBusMessage::createMethodCall("a.b", "/a", "a.b", "M");
    call << QVariant::fromValue(quint32(5)); // a number, but in a question
    for (const Case &c : {
             Case{"KDE's 32 bits", reply_with({QVariant::fromValue(quint32(600000))}), 600000},
             Case{"Mutter's 64 bits", reply_with({QVariant::fromValue(quint64(4'000'000'000'000))}),
                  4'000'000'000'000},
             Case{"no input for a moment", reply_with({QVariant::fromValue(quint32(0))}), 0},
             Case{"beyond what a signed count holds", reply_with({QVariant::fromValue(too_large)}), std::nullopt},
             Case{"a signed number", reply_with({QVariant::fromValue(qint32(-5))}), std::nullopt},
             Case{"a text", reply_with({QVariant(QStringLiteral("600000"))}), std::nullopt},
             Case{"no value", reply_with({}), std::nullopt},
             Case{"two values", reply_with({QVariant::fromValue(quint32(1)), QVariant::fromValue(quint32(2))}),
                  std::nullopt},
             Case{"an error", call.createErrorReply("org.freedesktop.DBus.Error.NotSupported", "no"),
                  std::nullopt},
             Case{"a question, not a reply", call, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idle_ms_from_reply(c.reply), c.idle_ms);
    }
}

} // namespace
