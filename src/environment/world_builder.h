// Looks at the world once for a whole beat: the clock, the screens and the
// pointer through their seams, and the windows through the window lister,
// whose listing (a round trip to the window system for every window) is
// taken again only when the lister tells of a change, the screens or the
// climbing switch changed, or LIST_EVERY_MS have passed (LIST_ANYWAY_EVERY_MS
// for a lister that tells of every change).
#pragma once

#include "environment/world.h"

#include <cstdint>
#include <optional>
#include <vector>

class WorldBuilder {
public:
    // Every 2 s: the 40th behaviour tick.
    static constexpr qint64 LIST_EVERY_MS = 2000;
    // A lister told of every change lists again this seldom all the same,
    // for what a window manager may change without a word.
    static constexpr qint64 LIST_ANYWAY_EVERY_MS = 10000;

    // The switches are read at every look, so the owner can hand in the
    // program's own and have them take effect at the next beat. With
    // `climb_on_windows` off, no window is listed: the pets know only the ground.
    WorldBuilder(const bool &debug_mode, const bool &climb_on_windows);
    WorldBuilder(const WorldBuilder &) = delete;
    WorldBuilder &operator=(const WorldBuilder &) = delete;

    // The world now, with these pets in it. The answer stays where it is,
    // and so stays valid, until the builder goes: later looks change it in place.
    const World &look(std::vector<PetPlace> pets);
    // The world of the last look; a first look, without pets, when there was none.
    const World &world();

private:
    bool windows_due(qint64 now_ms, const std::vector<QRect> &screens) const;
    void list_windows(qint64 now_ms, std::vector<QRect> screens);
    void debug_line(const QString &line) const;

    const bool &debug_mode_;
    const bool &climb_on_windows_;
    World world_;
    bool looked_ = false;
    std::optional<qint64> listed_at_ms_;
    std::uint64_t changes_at_listing_ = 0; // the lister's count when it last listed
    bool climbing_at_listing_ = false;
};
