// What the program does about its GNOME Shell extension, decided from what
// the running shell says of it. GNOME Shell reads the extensions folders
// once, at login: one installed later is unknown to it until the next login,
// and enabling it then is all that can be done now.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::wayland {

inline constexpr char GNOME_EXTENSION_UUID[] = "pippaloo-windows@pippaloo.github.io";

// The extension's states as GNOME Shell reports them (GetExtensionInfo's
// "state"); an extension the shell does not know has none.
enum class ExtensionState { Unknown, Enabled, Disabled, Error, OutOfDate, Other };

ExtensionState extension_state_from_number(std::optional<double> state);

enum class ExtensionStep {
    Serve,           // it runs: its pushes are coming
    Enable,          // known and off: asking the shell to enable it starts it now
    InstallForLogin, // the shell has no working copy: one goes in the user's folder
    WaitForLogin,    // a copy is installed but the shell has not read it yet
    Failed,          // the shell cannot run the very copy the program ships
};

// installed_copy: a copy sits in a folder the shell reads (the user's own or
// the system's); current_user_copy: the user's folder holds the one the
// program ships for this shell. A copy the shell cannot run (an error, or a
// style of another generation of the shell) is replaced by the user's own.
ExtensionStep extension_step(ExtensionState state, bool installed_copy, bool current_user_copy);

// "imports" for GNOME Shell 43 and 44, "module" for 45 and later (and for a
// version that cannot be read: the shells to come).
QString extension_style(const QString &shell_version);

// The list of enabled extensions as gsettings prints it ("['a', 'b']" or
// "@as []") with the uuid added, as gsettings takes it back; nullopt when
// the text is no such list, or when the uuid is on it already.
std::optional<QString> with_extension_enabled(const QString &printed, const QString &uuid);

} // namespace platform::wayland
