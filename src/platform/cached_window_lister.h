// Shares one listing among every pet of the process: each pet's environment
// asks on its own timer, and within one behaviour tick they would otherwise
// each ask the window system for the same list, and each read its news of
// changes.
#pragma once

#include "seams.h"

namespace platform {

class CachedWindowLister final : public WindowLister {
public:
    // One behaviour tick: every pet has asked once by then.
    static constexpr double REUSE_SECONDS = 0.05;
    // One beat serves every pet within a few milliseconds: the news of
    // changes is read once for all of them, and a change that arrives while
    // they are served is seen at the next beat.
    static constexpr double CHANGES_REUSE_SECONDS = 0.02;

    explicit CachedWindowLister(const WindowLister &lister);

    bool can_list_windows() const override { return lister_.can_list_windows(); }
    // The last listing while it is younger than REUSE_SECONDS by the clock
    // seam and no change arrived since; a new one otherwise.
    std::vector<RawWindow> list_windows() const override;
    // The wrapped lister's count, read again once it is CHANGES_REUSE_SECONDS
    // old by the clock seam.
    std::uint64_t change_count() const override;
    // Asked once for every pet at once, and answered by the wrapped lister
    // from what it already knows.
    std::vector<QRect> active_fullscreen_windows() const override { return lister_.active_fullscreen_windows(); }

private:
    const WindowLister &lister_;
    mutable std::vector<RawWindow> listing_;
    mutable bool has_listing_ = false;
    mutable double listed_at_ = 0;
    mutable std::uint64_t changes_at_listing_ = 0;
    mutable std::uint64_t changes_ = 0;
    mutable bool has_changes_ = false;
    mutable double changes_read_at_ = 0;
};

} // namespace platform
