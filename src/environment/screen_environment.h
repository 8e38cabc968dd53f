// A pet's picture of the other windows on the desktop: when the window
// lister tells of a change, and on every 40th call in any case, it lists the
// visible top-level windows and derives the surfaces a pet can stand on (the
// screens' grounds and the windows' top edges) and the perches a bird can
// land on, where they show from under the windows above them.
#pragma once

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
    // The switches are read at every use, so the owner can hand in the
    // program's own and have them take effect at once. With `climb_on_windows`
    // off, no window is listed: the pets know only the ground.
    explicit ScreenEnvironment(const bool &debug_mode, const bool &climb_on_windows = ALWAYS);

    void scan_environment();
    // Lists the windows and derives the surfaces and perches now, whatever
    // the count of calls.
    void scan_now();
    // Calls of scan_environment() until the next regular scan, at least 1.
    int ticks_until_scan() const { return SCAN_EVERY - scan_counter % SCAN_EVERY; }

    bool is_on_surface(int x, int y, int height) const;
    std::optional<Surface> get_random_surface(bool exclude_ground = false) const;
    std::optional<Perch> get_random_perch() const;
    std::optional<Surface> get_surface_at(int x, int y, int tolerance = 50) const;
    std::optional<Surface> get_nearest_surface(int x, int y, int max_distance = 300) const;
    std::optional<WindowInfo> get_window_containing_point(int x, int y) const;

    std::vector<WindowInfo> windows; // topmost first, as the lister reports them
    std::vector<Surface> surfaces;
    std::vector<Perch> perches;
    int scan_counter = 0;

private:
    void scan_windows();
    void detect_surfaces();
    void detect_perches();
    void debug_line(const QString &line) const;

    static constexpr bool ALWAYS = true;
    // Listing windows costs window-system calls for every window, so it
    // happens when the lister tells of a change, and otherwise only on every
    // 40th call (every 2 s at the behaviour tick), for listers that cannot tell.
    static constexpr int SCAN_EVERY = 40;
    const bool &debug_mode_;
    const bool &climb_on_windows_;
    std::uint64_t seen_change_count_; // the lister's count when it last listed
};
