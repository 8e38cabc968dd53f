// The window list on GNOME Shell under Wayland: the program's extension,
// running inside the shell, pushes the stacking order of the user's windows
// to this program's object on the session bus at every change. It finds the
// program by a well-known name, which the program holds while it runs.
#pragma once

#include "pushed_window_lister.h"
#include "window_list_receiver.h"

#include <QString>
#include <QVariantMap>
#include <memory>

namespace platform {

class GnomeShellWindowSource final : public WindowLister {
public:
    // The name the extension watches for; one program per user and display
    // runs, so one holds it on a session's bus.
    static constexpr char PROGRAM_NAME[] = "io.github.pippaloo.Windows";

    // Null when GNOME Shell is not on the session bus or the program's
    // object or name cannot be put there; `why` then says which.
    static std::unique_ptr<GnomeShellWindowSource> start(std::int64_t own_pid, QString &why);
    ~GnomeShellWindowSource() override;

    bool can_list_windows() const override { return true; }
    std::vector<RawWindow> list_windows() const override { return lister_.list_windows(); }
    std::uint64_t change_count() const override { return lister_.change_count(); }
    std::optional<PointerReport> pointer() const override { return lister_.pointer(); }
    std::vector<QRect> active_fullscreen_windows() const override { return lister_.active_fullscreen_windows(); }
    bool tell_active_changes(std::function<void()> changed) override
    {
        return lister_.tell_active_changes(std::move(changed));
    }

    // What the shell says of an extension (GetExtensionInfo): empty where it
    // does not know it.
    QVariantMap extension_info(const QString &uuid) const;
    QString shell_version() const;
    // True once the shell has been asked and agreed to run it.
    bool enable_extension(const QString &uuid) const;

private:
    GnomeShellWindowSource(std::int64_t own_pid, const QString &shell);
    void leave_bus();

    PushedWindowLister lister_;
    WindowListReceiver receiver_;
    bool on_bus_ = false;
};

} // namespace platform
