// On Linux the pets see other programs' windows through the desktop's own
// list where it shares one (sway, Hyprland, KWin, GNOME Shell), else through the X server when
// the program runs on X11, XWayland included. Where neither can be read
// (offscreen, or a Wayland desktop that shares no list) they see only the
// ground.
#include "platform/native_pixels.h"
#include "platform/output.h"
#include "platform/wayland/gnome_start.h"
#include "platform/wayland/hyprland_window_lister.h"
#include "platform/wayland/kwin_start.h"
#include "platform/wayland/sway_window_lister.h"
#include "platform/wayland/window_source_choice.h"
#include "platform/window_lister_platform.h"
#include "platform/x11/listing_rules.h"
#include "platform/x11/xcb_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <optional>

namespace platform {
namespace {

std::uint32_t own_pid()
{
    return std::uint32_t(QCoreApplication::applicationPid());
}

// The lister for the choice; a choice whose shell cannot be asked is changed
// to what serves instead, so that what is reported is what serves.
WindowLister &lister_for(wayland::WindowSourceChoice &choice, const wayland::Session &session)
{
    static std::unique_ptr<WindowLister> lister;
    switch (choice.source) {
    case wayland::WindowSource::Sway:
        lister = std::make_unique<wayland::SwayWindowLister>(session.sway_socket, own_pid());
        return *lister;
    case wayland::WindowSource::Hyprland:
        lister = std::make_unique<wayland::HyprlandWindowLister>(
            wayland::hyprland_socket_folder(qEnvironmentVariable("XDG_RUNTIME_DIR"), session.hyprland_signature),
            own_pid());
        return *lister;
    case wayland::WindowSource::KWin:
    case wayland::WindowSource::Gnome:
        if ((lister = choice.source == wayland::WindowSource::KWin ? wayland::start_kwin_window_source()
                                                                   : wayland::start_gnome_window_source()))
            return *lister;
        choice = wayland::without_the_shell(choice);
        [[fallthrough]];
    case wayland::WindowSource::X11:
        lister = std::make_unique<X11WindowLister>(open_xcb_connection, own_pid());
        return *lister;
    case wayland::WindowSource::None:
        break;
    }
    return no_window_lister();
}

// Qt names its platform only once the application object has started it;
// until then nothing is decided.
class ChosenAtFirstUse final : public WindowLister {
public:
    bool can_list_windows() const override { return chosen().can_list_windows(); }
    std::vector<RawWindow> list_windows() const override
    {
        std::vector<RawWindow> windows = chosen().list_windows();
        // The X server and the compositors speak in device pixels; a scaled
        // desktop places its pets in its own. XWayland's coordinates agree
        // with the compositor's at scale 1, as measured on sway, KWin and
        // GNOME Shell. Measured on sway 1.7 and KWin 5.27 at scale 2: both
        // give XWayland the output's logical size and enlarge what it draws,
        // so their coordinates are XWayland's and Qt's scale there is 1, as
        // at scale 1.
        const std::vector<ScaledScreen> screens = scaled_screens();
        for (RawWindow &window : windows)
            window.rect = from_device_pixels(window.rect, screens);
        return windows;
    }
    std::uint64_t change_count() const override { return chosen().change_count(); }
    bool tells_every_change() const override { return chosen().tells_every_change(); }
    std::optional<PointerReport> pointer() const override
    {
        std::optional<PointerReport> report = chosen().pointer();
        if (report)
            report->position = from_device_pixels(report->position, scaled_screens());
        return report;
    }
    std::vector<QRect> active_fullscreen_windows() const override
    {
        std::vector<QRect> windows = chosen().active_fullscreen_windows();
        if (windows.empty())
            return windows;
        const std::vector<ScaledScreen> screens = scaled_screens();
        for (QRect &window : windows)
            window = from_device_pixels(window, screens);
        return windows;
    }
    bool tell_active_changes(std::function<void()> changed) override
    {
        return chosen().tell_active_changes(std::move(changed));
    }

    // The choice, once Qt has named its platform.
    const std::optional<wayland::WindowSourceChoice> &choice() const
    {
        chosen();
        return choice_;
    }

private:
    WindowLister &chosen() const
    {
        if (chosen_)
            return *chosen_;
        const QString qt_platform = QGuiApplication::platformName();
        if (qt_platform.isEmpty())
            return no_window_lister();
        const wayland::Session session = wayland::session_from_environment(qt_platform);
        choice_ = wayland::choose_window_source(session);
        chosen_ = &lister_for(*choice_, session);
        return *chosen_;
    }

    mutable WindowLister *chosen_ = nullptr;
    mutable std::optional<wayland::WindowSourceChoice> choice_;
};

ChosenAtFirstUse &chosen_at_first_use()
{
    static ChosenAtFirstUse lister;
    return lister;
}

} // namespace

WindowLister &system_window_lister()
{
    return chosen_at_first_use();
}

void report_window_source(bool in_detail)
{
    const std::optional<wayland::WindowSourceChoice> &choice = chosen_at_first_use().choice();
    if (!choice)
        return;
    if (in_detail)
        print_line(
            QStringLiteral("Window list: %1 (%2)").arg(wayland::source_name(choice->source), choice->reason));
    else if (choice->tell_user)
        print_line(choice->reason);
}

} // namespace platform
