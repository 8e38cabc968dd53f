/*
 * Works out which pixels of one window's rows stay visible by checking the windows listed before
 * it, and holds that list by reference, so the list must outlive this object.
 */
#include "windows_above.h"

#include <algorithm>

WindowsAbove::WindowsAbove(const std::vector<WindowInfo> &topmost_first, std::size_t index)
    : windows_(topmost_first), count_(std::min(index, topmost_first.size()))
{
}

bool WindowsAbove::covers(int x, int y) const
{
    return std::any_of(windows_.begin(), windows_.begin() + std::ptrdiff_t(count_),
                       [x, y](const WindowInfo &w) { return w.x <= x && x < w.x2 && w.y <= y && y < w.y2; });
}

std::vector<Stretch> WindowsAbove::uncovered(int y, Stretch line) const
{
    std::vector<Stretch> covered;
    for (std::size_t i = 0; i < count_; ++i) {
        const WindowInfo &above = windows_[i];
        if (above.y <= y && y < above.y2 && above.x < line.end && line.begin < above.x2)
            covered.push_back({std::max(above.x, line.begin), std::min(above.x2, line.end)});
    }
    std::sort(covered.begin(), covered.end(),
              [](const Stretch &a, const Stretch &b) { return a.begin < b.begin; });

    std::vector<Stretch> shown;
    int from = line.begin;
    for (const Stretch &cover : covered) {
        if (cover.begin > from)
            shown.push_back({from, cover.begin});
        // Taking the larger end copes with nested covers: on a line from 100 to 500, covers 150 to
        // 300 and 200 to 250 leave 100 to 150 and 300 to 500.
        from = std::max(from, cover.end);
    }
    if (from < line.end)
        shown.push_back({from, line.end});
    return shown;
}
