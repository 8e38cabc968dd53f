// What of a window shows on screen with the windows stacked above it: pets
// stand and birds perch only where a person sees an edge or a corner.
#pragma once

#include "screen_environment.h"

#include <cstddef>
#include <vector>

// A stretch of a row of pixels, from `begin` up to `end` (exclusive).
struct Stretch {
    int begin = 0;
    int end = 0;
};

class WindowsAbove {
public:
    // The windows listed before `index` in a topmost-first list lie above it.
    WindowsAbove(const std::vector<WindowInfo> &topmost_first, std::size_t index);

    bool covers(int x, int y) const;
    // The stretches of row `y` within `line` that no window above covers,
    // left to right.
    std::vector<Stretch> uncovered(int y, Stretch line) const;

private:
    const std::vector<WindowInfo> &windows_;
    std::size_t count_;
};
