/*
 * Plans restacking from a bottom-to-top list and sends nothing itself. It finds the ground,
 * returns no requests when the floating windows already stand right, and otherwise sorts them by
 * layer. Each request after the first names the window placed just before it, so they must be
 * carried out in order.
 */
#include "platform/x11/floating_stack.h"

#include <algorithm>
#include <climits>

namespace platform::x11 {
namespace {

bool is_own(const StackedWindow &window)
{
    return window.role == StackRole::Own || window.role == StackRole::OwnPopup;
}

// The window the floating ones stand on: the topmost foreign window below
// every menu of the program; -1 when there is none.
int ground_of(const std::vector<StackedWindow> &windows)
{
    int ground = -1;
    for (int i = 0; i < int(windows.size()); ++i) {
        const StackRole role = windows[std::size_t(i)].role;
        // Foreign, OwnPopup, Foreign gives ground 0, not 2.
        if (role == StackRole::OwnPopup)
            break;
        if (role == StackRole::Foreign)
            ground = i;
    }
    return ground;
}

// A ground of -1 starts the loop at 0 and leaves the final check an empty range, which passes.
bool in_place(const std::vector<StackedWindow> &windows, int ground)
{
    int last_layer = INT_MIN;
    bool own_seen = false;
    for (int i = ground + 1; i < int(windows.size()); ++i) {
        const StackedWindow &window = windows[std::size_t(i)];
        own_seen = own_seen || is_own(window);
        if (window.role != StackRole::Floating)
            continue;
        // Equal layers pass: 0, 1, 1 is in place, 1, 0 is not.
        if (own_seen || window.layer < last_layer)
            return false;
        last_layer = window.layer;
    }
    return std::none_of(windows.begin(), windows.begin() + (ground + 1),
                        [](const StackedWindow &window) { return window.role == StackRole::Floating; });
}

} // namespace

std::vector<Restack> floating_restack(const std::vector<StackedWindow> &bottom_to_top)
{
    const int ground = ground_of(bottom_to_top);
    if (in_place(bottom_to_top, ground))
        return {};
    // Never ends up empty: without a floating window in_place is true and the function has
    // returned, so front() is valid below.
    std::vector<StackedWindow> floating;
    std::copy_if(bottom_to_top.begin(), bottom_to_top.end(), std::back_inserter(floating),
                 [](const StackedWindow &window) { return window.role == StackRole::Floating; });
    std::stable_sort(floating.begin(), floating.end(),
                     [](const StackedWindow &a, const StackedWindow &b) { return a.layer < b.layer; });

    std::vector<Restack> requests;
    if (ground >= 0) {
        requests.push_back({floating.front().id, bottom_to_top[std::size_t(ground)].id, true});
    } else {
        const auto lowest_own = std::find_if(bottom_to_top.begin(), bottom_to_top.end(), is_own);
        // With neither ground nor own window, the lowest floating window gets no request and the
        // others stack on it.
        if (lowest_own != bottom_to_top.end())
            requests.push_back({floating.front().id, lowest_own->id, false});
    }
    for (std::size_t i = 1; i < floating.size(); ++i)
        requests.push_back({floating[i].id, floating[i - 1].id, true});
    return requests;
}

} // namespace platform::x11
