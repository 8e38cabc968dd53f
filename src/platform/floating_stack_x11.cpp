/*
 * Works out the requests that put floating windows above the topmost foreign window, sorted by
 * layer, and below own windows standing higher still. An order that in_place accepts yields no
 * requests. Otherwise the lowest floating window is anchored first and the rest are chained upward
 * from it.
 */
#include "floating_stack_x11.h"

#include <algorithm>
#include <climits>

namespace platform::x11 {
namespace {

int topmost(const std::vector<StackedWindow> &windows, StackRole role)
{
    for (int i = int(windows.size()) - 1; i >= 0; --i)
        if (windows[std::size_t(i)].role == role)
            return i;
    return -1;
}

bool in_place(const std::vector<StackedWindow> &windows, int top_foreign)
{
    int last_layer = INT_MIN;
    bool own_seen = false;
    for (int i = 0; i < int(windows.size()); ++i) {
        const StackedWindow &window = windows[std::size_t(i)];
        // Own windows beneath the topmost foreign one are ignored, since floating windows belong
        // above both.
        if (window.role == StackRole::Own && i > top_foreign)
            own_seen = true;
        if (window.role != StackRole::Floating)
            continue;
        if (i < top_foreign || own_seen || window.layer < last_layer)
            return false;
        last_layer = window.layer;
    }
    return true;
}

} // namespace

std::vector<Restack> floating_restack(const std::vector<StackedWindow> &bottom_to_top)
{
    const int top_foreign = topmost(bottom_to_top, StackRole::Foreign);
    if (in_place(bottom_to_top, top_foreign))
        return {};
    std::vector<StackedWindow> floating;
    std::copy_if(bottom_to_top.begin(), bottom_to_top.end(), std::back_inserter(floating),
                 [](const StackedWindow &window) { return window.role == StackRole::Floating; });
    // Stable, so windows of equal layer keep their present order.
    std::stable_sort(floating.begin(), floating.end(),
                     [](const StackedWindow &a, const StackedWindow &b) { return a.layer < b.layer; });

    std::vector<Restack> requests;
    // in_place failed, so at least one floating window exists and front() is valid.
    if (top_foreign >= 0) {
        requests.push_back({floating.front().id, bottom_to_top[std::size_t(top_foreign)].id, true});
    } else {
        const auto lowest_own =
            std::find_if(bottom_to_top.begin(), bottom_to_top.end(),
                         [](const StackedWindow &window) { return window.role == StackRole::Own; });
        if (lowest_own != bottom_to_top.end())
            requests.push_back({floating.front().id, lowest_own->id, false});
    }
    // Each request builds on the one before: F (layer 1), foreign, G (layer 0) gives G above
    // foreign, then F above G.
    for (std::size_t i = 1; i < floating.size(); ++i)
        requests.push_back({floating[i].id, floating[i - 1].id, true});
    return requests;
}

} // namespace platform::x11
