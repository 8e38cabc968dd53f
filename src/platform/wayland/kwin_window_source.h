// The window list on KDE Plasma under Wayland: a KWin script, loaded into
// the running KWin over D-Bus, pushes the stacking order of the user's
// windows to this program's own object on the session bus at every change.
// The script is unloaded when the program ends.
#pragma once

#include "pushed_window_lister.h"
#include "window_list_receiver.h"

#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace platform {

class KWinWindowSource final : public WindowLister {
public:
    // The name KWin knows the script by; one program per user and display
    // runs, so a script of this name still loaded is a crashed run's.
    static constexpr char PLUGIN_NAME[] = "pippaloo-windows";
    // Replaced in the script's text by this program's name on the bus.
    static constexpr char SERVICE_PLACEHOLDER[] = "@PIPPALOO_SERVICE@";

    // Null when there is no KWin on the session bus, the script cannot be
    // read, or KWin will not run it; `why` then says which.
    static std::unique_ptr<KWinWindowSource> start(const QString &script_path, std::int64_t own_pid, QString &why);
    ~KWinWindowSource() override;

    bool can_list_windows() const override { return true; }
    std::vector<RawWindow> list_windows() const override { return lister_.list_windows(); }
    std::uint64_t change_count() const override { return lister_.change_count(); }
    std::vector<QRect> active_fullscreen_windows() const override { return lister_.active_fullscreen_windows(); }
    bool tell_active_changes(std::function<void()> changed) override
    {
        return lister_.tell_active_changes(std::move(changed));
    }
    std::optional<PointerReport> pointer() const override { return lister_.pointer(); }

    // Takes the script out of KWin; called on the way out, while the bus is
    // still there.
    void unload();

private:
    KWinWindowSource(std::int64_t own_pid, const QString &kwin);
    bool load(const QString &script_text, QString &why);

    PushedWindowLister lister_;
    WindowListReceiver receiver_;
    QTemporaryFile script_;
    bool loaded_ = false;
};

} // namespace platform
