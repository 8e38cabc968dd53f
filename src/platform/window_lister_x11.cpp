// On Linux the pets see other programs' windows when the program runs on
// X11, XWayland included: through the desktop shell's own list where the
// session is a Wayland desktop whose shell can be asked (XWayland knows only
// the X11 programs), else through the X server. Under Wayland itself, or
// offscreen, no list can be read and they see only the ground.
#include "native_pixels.h"
#include "wayland/shell_window_source.h"
#include "window_lister_platform.h"
#include "x11_window_lister.h"
#include "xcb_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {
namespace {

WindowLister &x11_window_lister()
{
    static X11WindowLister lister(open_xcb_connection, std::uint32_t(QCoreApplication::applicationPid()));
    return lister;
}

// Qt names its platform only once the application object has started it;
// until then nothing is decided.
class ChosenAtFirstUse final : public WindowLister {
public:
    bool can_list_windows() const override { return chosen().can_list_windows(); }
    std::vector<RawWindow> list_windows() const override
    {
        std::vector<RawWindow> windows = chosen().list_windows();
        // The server speaks in device pixels; a scaled desktop places its pets in its own.
        const std::vector<ScaledScreen> screens = scaled_screens();
        for (RawWindow &window : windows)
            window.rect = from_device_pixels(window.rect, screens);
        return windows;
    }
    std::uint64_t change_count() const override { return chosen().change_count(); }

private:
    const WindowLister &chosen() const
    {
        if (chosen_)
            return *chosen_;
        const QString qt_platform = QGuiApplication::platformName();
        if (qt_platform.isEmpty())
            return no_window_lister();
        if (qt_platform != QLatin1String("xcb"))
            chosen_ = &no_window_lister();
        else if (const WindowLister *shell = shell_window_source())
            chosen_ = shell;
        else
            chosen_ = &x11_window_lister();
        return *chosen_;
    }

    mutable const WindowLister *chosen_ = nullptr;
};

} // namespace

WindowLister &system_window_lister()
{
    static ChosenAtFirstUse lister;
    return lister;
}

} // namespace platform
