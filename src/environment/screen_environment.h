// What the pets make of the desktop's windows: from the listed top-level
// windows and the screens, the surfaces a pet can stand on (the screens'
// grounds and the windows' top edges) and the perches a bird can land on,
// where they show from under the windows above them. Derived once per listing
// for every pet (see World).
#pragma once

#include "platform/seams.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One visible top-level window; x2 and y2 are the right and bottom edges,
// exclusive, as the window system reports them.
struct WindowInfo {
    std::uintptr_t hwnd = 0;
    QString title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int x2 = 0;
    int y2 = 0;
};

// A horizontal strip a pet can stand on: a screen's "ground" or the shown
// stretch of a "window_top".
struct Surface {
    QString type;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::optional<WindowInfo> window; // absent for the ground
};

// Where a bird window's top-left corner goes to sit on a window.
struct Perch {
    QString type; // "corner" or "edge"
    int x = 0;
    int y = 0;
    std::optional<WindowInfo> window;
    QString side; // "top-left", "top-right", "left" or "right"
};

class ScreenEnvironment {
public:
    // Nothing seen: no ground and no window.
    ScreenEnvironment() = default;
    // The visible, large enough windows of a topmost-first listing that are
    // not ours, on these screens. In debug mode it says what it found, and
    // the surface test says what it finds now and then.
    ScreenEnvironment(const std::vector<platform::RawWindow> &listed, const std::vector<QRect> &screens,
                      bool debug_mode = false);

    bool is_on_surface(int x, int y, int height) const;
    std::optional<Surface> get_random_surface(bool exclude_ground = false) const;
    std::optional<Perch> get_random_perch() const;
    std::optional<Surface> get_surface_at(int x, int y, int tolerance = 50) const;
    std::optional<Surface> get_nearest_surface(int x, int y, int max_distance = 300) const;
    std::optional<WindowInfo> get_window_containing_point(int x, int y) const;
    // The window of that handle as listed, if it still is.
    const WindowInfo *find_window(std::uintptr_t handle) const;

    std::vector<WindowInfo> windows; // topmost first, as the lister reports them
    std::vector<Surface> surfaces;
    std::vector<Perch> perches;

private:
    void detect_surfaces(const std::vector<QRect> &screens);
    void detect_perches();
    void debug_line(const QString &line) const;

    bool debug_mode_ = false;
    // The surface test runs on every tick of every pet; its lines are thinned out.
    mutable int surface_tests_ = 0;
};
