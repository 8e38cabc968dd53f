// Shares one listing among every pet of the process: each pet's environment
// asks on its own timer, and within one behaviour tick they would otherwise
// each ask the window system for the same list.
#pragma once

#include "seams.h"

namespace platform {

class CachedWindowLister final : public WindowLister {
public:
    // One behaviour tick: every pet has asked once by then.
    static constexpr double REUSE_SECONDS = 0.05;

    explicit CachedWindowLister(const WindowLister &lister);

    bool can_list_windows() const override { return lister_.can_list_windows(); }
    // The last listing while it is younger than REUSE_SECONDS by the clock
    // seam and no change arrived since; a new one otherwise.
    std::vector<RawWindow> list_windows() const override;
    std::uint64_t change_count() const override { return lister_.change_count(); }

private:
    const WindowLister &lister_;
    mutable std::vector<RawWindow> listing_;
    mutable bool has_listing_ = false;
    mutable double listed_at_ = 0;
    mutable std::uint64_t changes_at_listing_ = 0;
};

} // namespace platform
