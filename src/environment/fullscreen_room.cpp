#include "fullscreen_room.h"

#include <algorithm>

namespace {

long long area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : (long long)rect.width() * rect.height();
}

// Most of it, not all: a window manager may leave a panel's strip or round
// a scaled size, and a window spread over every screen covers each.
bool covers(const QRect &window, const QRect &screen)
{
    return 2 * area(window.intersected(screen)) > area(screen);
}

} // namespace

FullscreenRoom::FullscreenRoom(const std::vector<QRect> &screens, const std::vector<QRect> &fullscreen_windows,
                               bool enabled)
{
    if (!enabled)
        return;
    for (const QRect &screen : screens) {
        const bool covered = std::any_of(fullscreen_windows.begin(), fullscreen_windows.end(),
                                         [&screen](const QRect &window) { return covers(window, screen); });
        if (covered)
            covered_.push_back(screen);
    }
}

bool FullscreenRoom::hides(const QRect &floating, bool held) const
{
    if (held)
        return false;
    const QPoint middle = floating.center();
    return std::any_of(covered_.begin(), covered_.end(),
                       [&middle](const QRect &screen) { return screen.contains(middle); });
}
