// The window list a desktop shell pushes to the program (from the KWin
// script or the GNOME Shell extension) as JSON text, read into the seam's
// records. What arrives comes from another process over the session bus, so
// every part of it is checked and the list is bounded.
#pragma once

#include "platform/seams.h"

#include <QByteArray>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct PushedWindows {
    std::vector<RawWindow> windows; // topmost first, only those a person sees
    std::optional<QPoint> pointer;  // where the shell's pointer is, when it said
    // Of the windows, the rectangle of the active one when it is fullscreen.
    std::vector<QRect> active_fullscreen;
};

// Larger texts are refused unread: a desktop of MAX_PUSHED_WINDOWS windows
// with long titles stays well below this.
constexpr int MAX_PUSHED_BYTES = 1 << 20;
// Only the topmost this many are kept; a pet cannot reach more anyway.
constexpr std::size_t MAX_PUSHED_WINDOWS = 512;
constexpr int MAX_PUSHED_TITLE = 256;
// Coordinates beyond this are no screen's: such a window is left out.
constexpr int MAX_PUSHED_COORDINATE = 1 << 20;

// The text is an object with "windows", an array in stacking order, bottom
// first, of objects with "id" (a string or a number that stays with the
// window), "x", "y", "width", "height" (the frame a person sees),
// "minimized", "current_desktop", "fullscreen", "active", "pid" and
// "title"; and, optionally,
// "pointer": {"x", "y"}. Minimized windows, those of other desktops, those of
// the process own_pid and entries that are not windows are left out.
// Nullopt when the text as a whole is not such a list.
std::optional<PushedWindows> parse_pushed_windows(const QByteArray &text, std::int64_t own_pid);

} // namespace platform
