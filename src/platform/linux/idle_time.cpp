// On Linux the person's idle time comes from the X server on an X11
// session, from KWin's or GNOME Shell's service on their Wayland sessions,
// and from nowhere elsewhere (a Wayland desktop that tells no one,
// offscreen): there the pets never nap for the person's absence.
#include "platform/idle_time.h"
#include "platform/wayland/bus_idle_time.h"
#include "platform/wayland/idle_source_choice.h"
#include "platform/x11/screen_saver_idle.h"

#include <QGuiApplication>
#include <memory>

namespace platform {
namespace {

std::unique_ptr<IdleTime> idle_time_for(const wayland::IdleSourceChoice &choice)
{
    switch (choice.source) {
    case wayland::IdleSource::X11ScreenSaver:
        return std::make_unique<ScreenSaverIdle>();
    case wayland::IdleSource::KdeScreenSaver:
        return std::make_unique<wayland::BusIdleTime>(wayland::KDE_SCREEN_SAVER,
                                                      QStringLiteral("KDE's screen saver service"));
    case wayland::IdleSource::GnomeMutter:
        return std::make_unique<wayland::BusIdleTime>(wayland::GNOME_IDLE_MONITOR,
                                                      QStringLiteral("Mutter's idle monitor"));
    case wayland::IdleSource::None:
        break;
    }
    return nullptr;
}

// Qt names its platform only once the application object has started it;
// until then nothing is decided.
class ChosenAtFirstUse final : public IdleTime {
public:
    bool can_tell() const override { return chosen().can_tell(); }
    void ask(QObject &context, Answer answer) override { chosen().ask(context, std::move(answer)); }
    QString description() const override
    {
        const QString source = chosen().description();
        return source_ ? QStringLiteral("%1 (%2)").arg(source, reason_) : source;
    }

private:
    IdleTime &chosen() const
    {
        if (chosen_)
            return *chosen_;
        const QString qt_platform = QGuiApplication::platformName();
        if (qt_platform.isEmpty())
            return never_idle(QStringLiteral("Qt has not started its platform yet"));
        const wayland::IdleSourceChoice choice =
            wayland::choose_idle_source(wayland::session_from_environment(qt_platform));
        source_ = idle_time_for(choice);
        chosen_ = source_ ? source_.get() : &never_idle(choice.reason);
        reason_ = choice.reason;
        return *chosen_;
    }

    mutable std::unique_ptr<IdleTime> source_;
    mutable IdleTime *chosen_ = nullptr;
    mutable QString reason_;
};

} // namespace

IdleTime &system_idle_time()
{
    static ChosenAtFirstUse idle;
    return idle;
}

} // namespace platform
