// On Linux the pets see other programs' windows when the program runs on
// X11, XWayland included. Under Wayland itself, or offscreen, no list can be
// read and they see only the ground.
#include "native_pixels.h"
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
        chosen_ = qt_platform == QLatin1String("xcb") ? &x11_window_lister() : &no_window_lister();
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
