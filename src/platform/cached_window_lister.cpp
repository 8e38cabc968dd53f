#include "cached_window_lister.h"

namespace platform {

CachedWindowLister::CachedWindowLister(const WindowLister &lister) : lister_(lister) {}

std::vector<RawWindow> CachedWindowLister::list_windows() const
{
    const double now = clock().now_seconds();
    const std::uint64_t changes = lister_.change_count();
    // A clock set back makes the age negative: such a listing is not trusted.
    const double age = now - listed_at_;
    if (has_listing_ && changes == changes_at_listing_ && age >= 0 && age < REUSE_SECONDS)
        return listing_;
    // The count is taken before listing: a change that arrives while the
    // list is read makes the next caller list again.
    listing_ = lister_.list_windows();
    has_listing_ = true;
    listed_at_ = now;
    changes_at_listing_ = changes;
    return listing_;
}

} // namespace platform
