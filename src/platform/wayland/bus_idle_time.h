// The idle time as a desktop's service on the session bus tells it (KDE's
// screen saver, GNOME's Mutter), asked without waiting: the answer comes
// on the event loop.
#pragma once

#include "platform/idle_time.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace platform::wayland {

// One desktop's question: the method that answers with the milliseconds.
struct BusIdleQuestion {
    const char *service;
    const char *path;
    const char *interface;
    const char *method;
};

inline constexpr BusIdleQuestion KDE_SCREEN_SAVER{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                  "org.freedesktop.ScreenSaver", "GetSessionIdleTime"};
inline constexpr BusIdleQuestion GNOME_IDLE_MONITOR{"org.gnome.Mutter.IdleMonitor",
                                                    "/org/gnome/Mutter/IdleMonitor/Core",
                                                    "org.gnome.Mutter.IdleMonitor", "GetIdletime"};

// The milliseconds a reply holds: one unsigned whole number (32 bits from
// KDE, 64 from GNOME); nothing for an error or any other reply.
std::optional<qint64> idle_ms_from_reply(const QDBusMessage &reply);

class BusIdleTime final : public IdleTime {
public:
    BusIdleTime(BusIdleQuestion question, QString description);

    bool can_tell() const override { return true; }
    // A question still unanswered is not asked again: the earlier answer
    // is still to come, or times out into nothing.
    void ask(QObject &context, Answer answer) override;
    QString description() const override { return description_; }

private:
    BusIdleQuestion question_;
    QString description_;
    QPointer<QDBusPendingCallWatcher> pending_;
};

} // namespace platform::wayland
