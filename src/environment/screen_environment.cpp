#include "screen_environment.h"

#include "platform/output.h"
#include "windows_above.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The surface test runs on every tick; its lines are thinned out.
constexpr int ON_SURFACE_LINE_EVERY = 20;
constexpr int OFF_SURFACE_LINE_EVERY = 40;

constexpr int MIN_WINDOW_SIDE = 50; // smaller windows are tool tips and the like
constexpr int GROUND_HEIGHT = 60;   // the strip above a task bar
constexpr int EDGE_SURFACE_HEIGHT = 10;
constexpr int SURFACE_BAND = 10;
constexpr int PERCH_INSET = 20; // a bird window's width of room at a right corner
constexpr int EDGE_PERCH_MIN_HEIGHT = 200;

// Our own titled windows (the settings dialog) are no place to stand.
const QString OWN_TITLE = QStringLiteral("Pippaloo");

// Gives nothing for a window that pets ignore. Such a window is left out of the list altogether:
// it neither offers a surface nor hides the edges of the windows beneath it.
std::optional<WindowInfo> window_info_from(const platform::RawWindow &raw)
{
    if (!raw.visible)
        return std::nullopt;
    if (raw.rect.width() <= MIN_WINDOW_SIDE || raw.rect.height() <= MIN_WINDOW_SIDE)
        return std::nullopt;
    if (raw.title.contains(OWN_TITLE, Qt::CaseSensitive))
        return std::nullopt;
    WindowInfo info;
    info.hwnd = raw.handle;
    info.title = raw.title;
    info.x = raw.rect.x();
    info.y = raw.rect.y();
    info.width = raw.rect.width();
    info.height = raw.rect.height();
    // Added up rather than taken from QRect::right(), which is the last pixel inside: x 100 and
    // width 300 give x2 400, while right() would be 399.
    info.x2 = info.x + info.width;
    info.y2 = info.y + info.height;
    return info;
}

bool spans(const Surface &surface, int x)
{
    return surface.x <= x && x <= surface.x + surface.width;
}

} // namespace

ScreenEnvironment::ScreenEnvironment(const std::vector<platform::RawWindow> &listed,
                                     const std::vector<QRect> &screens, bool debug_mode)
    : debug_mode_(debug_mode)
{
    for (const platform::RawWindow &raw : listed) {
        if (std::optional<WindowInfo> info = window_info_from(raw))
            windows.push_back(std::move(*info));
    }
    debug_line(QStringLiteral("🔍 Scanned environment: %1 windows found").arg(windows.size()));
    detect_surfaces(screens);
    detect_perches();
}

void ScreenEnvironment::debug_line(const QString &line) const
{
    if (!debug_mode_)
        return;
    platform::print_line(line);
}

void ScreenEnvironment::detect_surfaces(const std::vector<QRect> &screens)
{
    // Every screen has its own ground, above its own lower edge.
    for (const QRect &screen : screens) {
        const int ground_y = screen.y() + screen.height() - GROUND_HEIGHT;
        surfaces.push_back(
            {QStringLiteral("ground"), screen.x(), ground_y, screen.width(), GROUND_HEIGHT, std::nullopt});
        debug_line(QStringLiteral("🌍 Ground surface at y=%1").arg(ground_y));
    }

    // Only top edges: a pet standing on a bottom edge would stand inside
    // the window, over what the user is reading, since a pet is always on top.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const WindowInfo &window = windows[i];
        // A window on top hides a stretch of an edge; what shows either side
        // of it is a surface of its own.
        for (const Stretch &shown : WindowsAbove(windows, i).uncovered(window.y, {window.x, window.x2}))
            surfaces.push_back({QStringLiteral("window_top"), shown.begin, window.y, shown.end - shown.begin,
                                EDGE_SURFACE_HEIGHT, window});
    }
}

void ScreenEnvironment::detect_perches()
{
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const WindowInfo &window = windows[i];
        const WindowsAbove above(windows, i);
        // A perch counts where the window's own corner or edge pixel shows.
        const auto add_shown = [&](const char *type, const char *side, int x, int y, int shown_x) {
            if (!above.covers(shown_x, y))
                perches.push_back({QLatin1String(type), x, y, window, QLatin1String(side)});
        };
        const int right = window.x2 - PERCH_INSET;
        add_shown("corner", "top-left", window.x, window.y, window.x);
        add_shown("corner", "top-right", right, window.y, window.x2 - 1);
        if (window.height > EDGE_PERCH_MIN_HEIGHT) {
            const int third = window.y + window.height / 3;
            add_shown("edge", "left", window.x, third, window.x);
            add_shown("edge", "right", right, third, window.x2 - 1);
        }
    }
}

bool ScreenEnvironment::is_on_surface(int x, int y, int height) const
{
    const int bottom = y + height;
    const int test = surface_tests_++;
    for (const Surface &surface : surfaces) {
        const int distance = std::abs(bottom - surface.y);
        if (!spans(surface, x) || distance >= SURFACE_BAND)
            continue;
        // Checked first: this runs on every tick and should build no text for nothing.
        if (debug_mode_ && test % ON_SURFACE_LINE_EVERY == 0) {
            const QString name = surface.window ? surface.window->title.left(20) : QStringLiteral("N/A");
            debug_line(QStringLiteral("✅ On %1: %2 (dist: %3px)").arg(surface.type, name).arg(distance));
        }
        return true;
    }
    if (debug_mode_ && test % OFF_SURFACE_LINE_EVERY == 0)
        debug_line(QStringLiteral("❌ Not on surface - pet_bottom: %1, x: %2").arg(bottom).arg(x));
    return false;
}

std::optional<Surface> ScreenEnvironment::get_random_surface(bool exclude_ground) const
{
    std::vector<Surface> candidates;
    for (const Surface &surface : surfaces) {
        if (!exclude_ground || surface.type != QLatin1String("ground"))
            candidates.push_back(surface);
    }
    // Happens before the first scan, or when the ground is excluded and no window edge shows.
    if (candidates.empty())
        return std::nullopt;
    return platform::random().pick(candidates);
}

std::optional<Perch> ScreenEnvironment::get_random_perch() const
{
    if (perches.empty())
        return std::nullopt;
    return platform::random().pick(perches);
}

std::optional<Surface> ScreenEnvironment::get_surface_at(int x, int y, int tolerance) const
{
    // The first match in list order is returned, not the closest. The tolerance itself is outside:
    // the default of 50 accepts 49.
    for (const Surface &surface : surfaces) {
        if (spans(surface, x) && std::abs(y - surface.y) < tolerance)
            return surface;
    }
    return std::nullopt;
}

std::optional<Surface> ScreenEnvironment::get_nearest_surface(int x, int y, int max_distance) const
{
    const Surface *nearest = nullptr;
    double nearest_distance = max_distance;
    for (const Surface &surface : surfaces) {
        // Measured to the middle of the strip, not its nearest point: from x 100, a ground 1920
        // wide has its middle at 960, 860 pixels away, so the default limit of 300 rules it out.
        const double distance = std::hypot(double(x - (surface.x + surface.width / 2)), double(y - surface.y));
        // Strictly closer: a tie keeps the surface listed first.
        if (distance < nearest_distance) {
            nearest = &surface;
            nearest_distance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    return *nearest;
}

std::optional<WindowInfo> ScreenEnvironment::get_window_containing_point(int x, int y) const
{
    // The list is topmost first, so where windows overlap the upper one is returned.
    for (const WindowInfo &window : windows) {
        if (window.x <= x && x <= window.x2 && window.y <= y && y <= window.y2)
            return window;
    }
    return std::nullopt;
}

const WindowInfo *ScreenEnvironment::find_window(std::uintptr_t handle) const
{
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [handle](const WindowInfo &window) { return window.hwnd == handle; });
    return found == windows.end() ? nullptr : &*found;
}
