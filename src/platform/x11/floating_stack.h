// Where the program's unmanaged floating windows belong in the X11 stacking
// order, and the restacking requests that put them there. A pure planner: the
// X11 window system reads the order and sends the requests.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::x11 {

enum class StackRole {
    Floating, // a pet, item or heart of this program, with its layer
    Own,      // another shown window of this program that the window manager frames: a dialog, a card
    OwnPopup, // a shown unmanaged window of this program: a menu
    Foreign,  // a shown window of another program that the window manager manages
    Ignored,  // hidden, or another program's unmanaged window (its menus, tooltips)
};

struct StackedWindow {
    std::uint32_t id = 0;
    StackRole role = StackRole::Ignored;
    int layer = 0; // Floating only: higher layers stand in front
};

struct Restack {
    std::uint32_t window = 0;
    std::uint32_t sibling = 0; // 0: none
    bool above = true;         // above the sibling, else below it
    bool operator==(const Restack &other) const
    {
        return window == other.window && sibling == other.sibling && above == other.above;
    }
};

// The floating windows belong right above the topmost foreign window, in
// layer order (same layers keep their order), and below every own window
// above that point. The program's menus always stay in front: a foreign
// window above an open menu (possible only without a window manager) is
// not climbed over. Gives the requests, bottom first, that restore this;
// none when the order is already right. Other programs' unmanaged windows
// are left where they are: restacking above them would start a fight with
// any program that keeps its windows on top the same way.
std::vector<Restack> floating_restack(const std::vector<StackedWindow> &bottom_to_top);

} // namespace platform::x11
