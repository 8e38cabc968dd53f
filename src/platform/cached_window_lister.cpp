#include "cached_window_lister.h"

namespace platform {

CachedWindowLister::CachedWindowLister(const WindowLister &lister) : lister_(lister) {}

namespace {

// A clock set back makes the age negative: what was kept then is not trusted.
bool younger_than(double kept_at, double now, double seconds)
{
    const double age = now - kept_at;
    return age >= 0 && age < seconds;
}

} // namespace

std::uint64_t CachedWindowLister::change_count() const
{
    const double now = clock().now_seconds();
    if (has_changes_ && younger_than(changes_read_at_, now, CHANGES_REUSE_SECONDS))
        return changes_;
    changes_ = lister_.change_count();
    has_changes_ = true;
    changes_read_at_ = now;
    return changes_;
}

std::vector<RawWindow> CachedWindowLister::list_windows() const
{
    const double now = clock().now_seconds();
    const std::uint64_t changes = change_count();
    if (has_listing_ && changes == changes_at_listing_ && younger_than(listed_at_, now, REUSE_SECONDS))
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
