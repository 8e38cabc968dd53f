/*
 * A lister that reports it cannot list and returns nothing, shared as one static object built on
 * first use.
 */
#include "window_lister_platform.h"

namespace platform {
namespace {

class NoWindowLister final : public WindowLister {
public:
    bool can_list_windows() const override { return false; }
    std::vector<RawWindow> list_windows() const override { return {}; }
};

} // namespace

WindowLister &no_window_lister()
{
    static NoWindowLister lister;
    return lister;
}

} // namespace platform
