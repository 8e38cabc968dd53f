// Where the window system composites every window and the window flags keep
// floating windows on top and out of the taskbar (Windows, macOS), there is
// nothing more to ask of it.
#include "platform/window_system.h"

namespace platform {
namespace {

class ComposingWindowSystem final : public WindowSystem {
public:
    bool compositing() const override { return true; }
    void keep_floating(QWidget &, FloatingLayer) override {}
    void keep_out_of_taskbar(QWidget &) override {}
};

} // namespace

template <> WindowSystem *&seam_slot<WindowSystem>()
{
    static ComposingWindowSystem system;
    static WindowSystem *slot = &system;
    return slot;
}

} // namespace platform
