// How far the virtual desktop reaches left and right, over every screen.
#pragma once

namespace platform {

struct HorizontalExtent {
    int min_x = 0;
    int max_x = 0;
};

// Both ends start at 0, so x = 0 is always inside, whatever the layout.
HorizontalExtent desktop_horizontal_extent();

} // namespace platform
