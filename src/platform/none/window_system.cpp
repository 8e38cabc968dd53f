// Where the window system composites every window and the window flags keep
// floating windows on top and out of the taskbar (Windows, macOS), there is
// little more to ask of it than those flags.
#include "platform/window_system.h"

#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

class ComposingWindowSystem final : public WindowSystem {
public:
    bool compositing() const override { return true; }
    void prepare_floating(QWidget &window, FloatingLayer) override
    {
#ifdef Q_OS_MACOS
        // macOS hands the focus to every new tool window, and activates one
        // on a click, unless told otherwise: a pet would take the keyboard
        // from the user's application each time it appears or is patted.
        set_floating_flags(window, Qt::WindowDoesNotAcceptFocus);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setAttribute(Qt::WA_MacAlwaysShowToolWindow);
        window.installEventFilter(&activation_refusal_);
#else
        set_floating_flags(window, {});
#endif
    }
    void keep_out_of_taskbar(QWidget &) override {}

#ifdef Q_OS_MACOS
private:
    class ActivationRefusal final : public QObject {
    protected:
        bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::WindowActivate; }
    };
    ActivationRefusal activation_refusal_;
#endif
};

} // namespace

template <> WindowSystem *&seam_slot<WindowSystem>()
{
    static ComposingWindowSystem system;
    static WindowSystem *slot = &system;
    return slot;
}

} // namespace platform
