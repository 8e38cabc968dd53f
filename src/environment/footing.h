// What a pet stands on, as far as meetings care: the ground of a screen or
// the shown stretch of one window's top, with the columns it spans. Every
// pet's footing is part of the world of a beat, so pets on one stretch can
// see each other.
#pragma once

#include <cstdint>

struct Footing {
    enum class Kind { None, Ground, WindowTop };
    Kind kind = Kind::None;
    std::uintptr_t window = 0; // the window whose top it is; 0 for the ground
    int line = 0;              // the row the pets' bottoms rest on
    int left = 0;              // the columns of the stretch, both included
    int right = 0;

    // The same stretch of the same line: two pets on it can see each other.
    bool operator==(const Footing &other) const;
    bool operator!=(const Footing &other) const { return !(*this == other); }
    // The same thing holds the pet, wherever on it the pet stands now: a
    // window's top stays that window's while it moves or another covers part of it.
    bool same_holder(const Footing &other) const;
};
