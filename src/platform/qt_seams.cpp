// Production answers of the seams, from Qt and the operating system.
#include "pointer_choice.h"
#include "seams.h"
#include "window_lister_platform.h"
#include "window_system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScreen>
#include <QSysInfo>

namespace platform {
namespace {

// The wall clock answers the date and hour, while steady_ms counts from the moment this object was
// built.
class SystemClock final : public Clock {
public:
    double now_seconds() const override { return QDateTime::currentMSecsSinceEpoch() / 1000.0; }
    // The first call finds hour_read_ invalid and so reads the time. After that the kept hour
    // serves for 60000 ms: one read at 13:59:30 still says 13 at 14:00:20.
    int local_hour() const override
    {
        // The local time takes a look at the time zone each time; the pets
        // ask for the hour on every tick, and it is near enough if a minute old.
        if (!hour_read_.isValid() || hour_read_.hasExpired(HOUR_KEPT_MS)) {
            hour_ = QTime::currentTime().hour();
            hour_read_.start();
        }
        return hour_;
    }
    QDate local_date() const override { return QDate::currentDate(); }
    qint64 steady_ms() const override { return steady_.elapsed(); }

private:
    static constexpr qint64 HOUR_KEPT_MS = 60000;
    // Written from a const method without a lock, so local_hour belongs to one thread.
    mutable QElapsedTimer hour_read_;
    mutable int hour_ = 0;
    // A QElapsedTimer has no defined elapsed time until it is started, hence the helper that hands
    // over a running one.
    QElapsedTimer steady_ = started();

    static QElapsedTimer started()
    {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }
};

class SystemRandom final : public RandomSource {
public:
    double fraction() override { return generator_.generateDouble(); }
    int between(int low, int high) override
    {
        // Without this, a reversed range would give a zero or negative count, which is no bound
        // for the generator.
        if (high <= low)
            return low;
        // bounded leaves out its upper end, so the count includes high: between(3, 5) draws 0 to 2
        // and gives 3 to 5. The subtraction is done in 64 bits because high - low may not fit an
        // int.
        return low + int(generator_.bounded(quint32(qint64(high) - low + 1)));
    }

private:
    // PIPPALOO_RANDOM_SEED makes runs choose alike, so the benchmarks can set
    // two builds the same life; otherwise every run chooses afresh.
    static QRandomGenerator seeded()
    {
        bool given = false;
        // An unset variable or text that is no number leaves given false; a seed of 0 counts as
        // given.
        const quint32 seed = qEnvironmentVariable("PIPPALOO_RANDOM_SEED").toUInt(&given);
        return given ? QRandomGenerator(seed) : QRandomGenerator::securelySeeded();
    }

    QRandomGenerator generator_ = seeded();
};

class QtDesktop final : public Desktop {
public:
    int screen_count() const override { return QGuiApplication::screens().size(); }
    QRect screen_geometry(int index) const override
    {
        const auto screens = QGuiApplication::screens();
        // An index that no longer fits, as after a screen was unplugged, gives a null rectangle.
        return index >= 0 && index < screens.size() ? screens[index]->geometry() : QRect();
    }
    QRect primary_screen_geometry() const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    }
    QPoint cursor_pos() const override
    {
        // The window system's own reading goes before Qt's; the lister's report is handed over
        // beside it, and choose settles between the two.
        const std::optional<QPoint> own_reading = window_system().pointer();
        return pointer_choice_.choose(own_reading ? *own_reading : QCursor::pos(), window_lister().pointer());
    }
    void ask_pointer_ahead() const override { window_system().ask_pointer_ahead(); }

private:
    mutable PointerChoice pointer_choice_;
};

class SystemFolders final : public Folders {
public:
    QString home() const override { return QDir::homePath(); }
    QStringList packaged_resource_bases() const override
    {
        // An empty folder must stop here, or the second path would start at the file system's
        // root.
        const QString program_folder = QCoreApplication::applicationDirPath();
        if (program_folder.isEmpty())
            return {};
        // Beside the program after a build; in the share folder of its
        // prefix after an install.
        return {program_folder, QDir::cleanPath(program_folder + "/../" PIPPALOO_SHARE_SUBDIR)};
    }
    QString working_folder() const override { return QDir::currentPath(); }
    QString os_name() const override
    {
#if defined(Q_OS_MACOS)
        return "Darwin";
#elif defined(Q_OS_WIN)
        return "Windows";
#else
        return "Linux";
#endif
    }
};

// Built before main, in this order; static objects of other source files should not use the seams
// while they are being built themselves.
SystemClock system_clock;
SystemRandom system_random;
QtDesktop qt_desktop;
SystemFolders system_folders;

} // namespace

// Returns the pointer itself by reference, so that ScopedSeam can swap it and every later get sees
// the fake.
template <> Clock *&seam_slot<Clock>()
{
    static Clock *slot = &system_clock;
    return slot;
}
template <> RandomSource *&seam_slot<RandomSource>()
{
    static RandomSource *slot = &system_random;
    return slot;
}
template <> Desktop *&seam_slot<Desktop>()
{
    static Desktop *slot = &qt_desktop;
    return slot;
}
template <> WindowLister *&seam_slot<WindowLister>()
{
    // Runs at the first request for this slot, even when that request only installs a fake.
    static WindowLister *slot = &system_window_lister();
    return slot;
}
template <> Folders *&seam_slot<Folders>()
{
    static Folders *slot = &system_folders;
    return slot;
}

} // namespace platform
