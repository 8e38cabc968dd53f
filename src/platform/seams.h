// The outside world as the engine, stores and widgets see it: time,
// randomness, screens and the cursor, other windows, folders. Production
// answers come from Qt and the OS; tests install fakes with ScopedSeam.
#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now_seconds() const = 0; // wall clock, fractional seconds since the epoch
    virtual int local_hour() const = 0;     // 0 to 23
    virtual QDate local_date() const = 0;
    // Milliseconds on a clock that only ever runs forward at one pace, from
    // an arbitrary start: what the heartbeat plans by, untouched when the
    // user sets the wall clock.
    virtual qint64 steady_ms() const = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double fraction() = 0;              // uniform in [0, 1)
    virtual int between(int low, int high) = 0; // uniform whole number, both ends included
    // A uniform pick; the list must not be empty.
    template <typename T> const T &pick(const std::vector<T> &choices)
    {
        return choices[static_cast<std::size_t>(between(0, int(choices.size()) - 1))];
    }
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual int screen_count() const = 0;
    virtual QRect screen_geometry(int index) const = 0;
    virtual QRect primary_screen_geometry() const = 0;
    virtual QPoint cursor_pos() const = 0;
    // The pointer is looked at in the next beat: a desktop that reads it one
    // question ahead asks now, so that look need not wait for an answer.
    virtual void ask_pointer_ahead() const {}
};

// Where the pointer is, as a desktop's own window list reports it, and a
// count that grows with every report of a new place.
struct PointerReport {
    QPoint position;
    std::uint64_t serial = 0;
};

// One top-level window as the platform reports it, before any filtering.
struct RawWindow {
    std::uintptr_t handle = 0;
    bool visible = false;
    QRect rect;
    QString title;
};

class WindowLister {
public:
    virtual ~WindowLister() = default;
    // False where the platform cannot list other programs' windows.
    virtual bool can_list_windows() const = 0;
    // Topmost first: a window may be covered only by those listed before it.
    virtual std::vector<RawWindow> list_windows() const = 0;
    // A count that grows whenever the desktop's windows may have changed
    // (opened, closed, moved, restacked, minimized, another workspace shown),
    // so a caller that remembers the value of its last listing knows when to
    // list again. The program's own windows moving does not count. It never
    // goes back; a lister that cannot tell stays at 0 and callers rely on
    // listing now and then.
    virtual std::uint64_t change_count() const { return 0; }
    // True while change_count tells of every change the listing would find,
    // so that listing again without a change would find the same.
    virtual bool tells_every_change() const { return false; }
    // The pointer, where the source of the list knows it: a Wayland desktop's
    // shell knows it everywhere, while XWayland knows it only over the X
    // programs' windows. Nothing where the source cannot tell.
    virtual std::optional<PointerReport> pointer() const { return std::nullopt; }
    // The rectangles of the windows that fill a screen and are the active
    // window there (a film, a game, a presentation), in the coordinates of
    // list_windows. Asked often: a lister answers from what it already
    // knows and reads the desktop again only when told it changed. Empty
    // where the platform cannot tell.
    virtual std::vector<QRect> active_fullscreen_windows() const { return {}; }
    // From now on calls `changed` soon after the active window, or whether it
    // fills its screen, may have changed, so a caller need not keep asking
    // active_fullscreen_windows. It may be called while the lister hears the
    // desktop: it should only take note. One caller at a time; an empty
    // function stops the calls. False where the lister cannot tell: the
    // caller then asks now and then.
    virtual bool tell_active_changes(std::function<void()> /*changed*/) { return false; }
};

class Folders {
public:
    virtual ~Folders() = default;
    virtual QString home() const = 0;
    // Folders that may hold a "sprites" tree put in place with the program,
    // in the order they are tried.
    virtual QStringList packaged_resource_bases() const = 0;
    virtual QString working_folder() const = 0;
    virtual QString os_name() const = 0; // "Linux", "Darwin" or "Windows"
};

template <typename Seam> Seam *&seam_slot();

template <typename Seam> Seam &get()
{
    return *seam_slot<Seam>();
}

inline Clock &clock()
{
    return get<Clock>();
}
inline RandomSource &random()
{
    return get<RandomSource>();
}
inline Desktop &desktop()
{
    return get<Desktop>();
}
inline WindowLister &window_lister()
{
    return get<WindowLister>();
}
inline Folders &folders()
{
    return get<Folders>();
}

// Puts a fake in place for its own lifetime and restores what was there.
template <typename Seam> class ScopedSeam {
public:
    explicit ScopedSeam(Seam &fake) : previous_(std::exchange(seam_slot<Seam>(), &fake)) {}
    ~ScopedSeam() { seam_slot<Seam>() = previous_; }
    ScopedSeam(const ScopedSeam &) = delete;
    ScopedSeam &operator=(const ScopedSeam &) = delete;

private:
    Seam *previous_;
};

} // namespace platform
