/*
 * Connects to GNOME Shell first, then takes the one step its extension needs, and hands back the
 * source whatever came of that step. The step is chosen from the state the shell reports, whether
 * a copy is installed anywhere, and whether the user's copy equals the shipped one. The extension
 * is then left alone, enabled in the running shell, or copied to the user's folder and put on the
 * enabled list for the next login. What the user has to know or do goes both to the window source
 * notice and to the output.
 */
#include "gnome_start.h"

#include "gnome_extension_plan.h"
#include "gnome_shell_window_source.h"
#include "platform/output.h"
#include "platform/window_source_notice.h"
#include "shipped_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace platform::wayland {
namespace {

// Both the comparison and the copying walk this list: a file added to the extension has to be
// named here too, or it is neither compared nor installed.
const QStringList EXTENSION_FILES = {QStringLiteral("metadata.json"), QStringLiteral("extension.js")};
// Applies to each run of gsettings: the get and the set after it may each wait this long, one
// after the other.
constexpr int GSETTINGS_TIMEOUT_MS = 2000;

// Relative to a data folder, so the same path serves the user's writable folder and the search
// through all of them.
QString extensions_subfolder()
{
    return QStringLiteral("gnome-shell/extensions/") + GNOME_EXTENSION_UUID;
}

// The user's own extensions folder, where the shell looks before the system's.
QString user_copy_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + extensions_subfolder();
}

// The search covers the system's data folders as well as the user's, so a copy installed for
// everyone counts too; metadata.json stands for the whole folder.
bool installed_anywhere()
{
    return !QStandardPaths::locate(QStandardPaths::GenericDataLocation, extensions_subfolder() + "/metadata.json")
                .isEmpty();
}

// A file that cannot be opened reads the same as an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool same_files(const QString &shipped, const QString &copy)
{
    for (const QString &name : EXTENSION_FILES) {
        const QByteArray original = contents(shipped + '/' + name);
        // An empty original fails at once: otherwise a shipped file and a copy that both cannot be
        // read would compare equal.
        if (original.isEmpty() || original != contents(copy + '/' + name))
            return false;
    }
    return true;
}

bool copy_files(const QString &shipped, const QString &copy, QString &why)
{
    if (!QDir().mkpath(copy)) {
        why = QStringLiteral("%1 cannot be made").arg(copy);
        return false;
    }
    for (const QString &name : EXTENSION_FILES) {
        // QFile::copy does not overwrite, so an older copy has to go first. With none there the
        // removal fails harmlessly; one that cannot be removed makes the copy below fail.
        QFile::remove(copy + '/' + name);
        if (!QFile::copy(shipped + '/' + name, copy + '/' + name)) {
            why = QStringLiteral("%1 cannot be written").arg(copy + '/' + name);
            return false;
        }
    }
    return true;
}

// gsettings prints the list and takes it back; a desktop with GNOME Shell
// has it, as the shell's own settings live in its schemas.
std::optional<QString> gsettings(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    // Not started, too slow, crashed and a nonzero exit code all end as no value; empty output
    // with exit code 0 is still a value.
    if (!process.waitForFinished(GSETTINGS_TIMEOUT_MS) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// On the list of the shell's enabled extensions, which the next login reads.
bool enable_for_next_login(QString &why)
{
    const QStringList key = {QStringLiteral("org.gnome.shell"), QStringLiteral("enabled-extensions")};
    const std::optional<QString> printed = gsettings(QStringList{QStringLiteral("get")} + key);
    if (!printed) {
        why = QStringLiteral("gsettings cannot read the shell's enabled extensions");
        return false;
    }
    // Without a new list nothing is set, and the result is whether the printed list already names
    // the extension.
    const std::optional<QString> enabled = with_extension_enabled(*printed, GNOME_EXTENSION_UUID);
    if (!enabled)
        return printed->contains(GNOME_EXTENSION_UUID);
    // QProcess passes arguments without a command shell, so the list arrives as one argument, with
    // its quotes and spaces intact.
    if (!gsettings(QStringList{QStringLiteral("set")} + key + QStringList{*enabled})) {
        why = QStringLiteral("gsettings cannot enable the extension");
        return false;
    }
    return true;
}

void tell_user(const QString &notice)
{
    set_window_source_notice(notice);
    print_line(QStringLiteral("[Pippaloo] ") + notice);
}

const QString LOG_IN_AGAIN = QStringLiteral(
    "GNOME Shell starts Pippaloo's window list at your next login: log out and in again once, and the pets will "
    "climb your windows. Until then they stay on the ground.");

void prepare_extension(const GnomeShellWindowSource &source)
{
    const QVariantMap info = source.extension_info(GNOME_EXTENSION_UUID);
    const ExtensionState state =
        extension_state_from_number(info.contains(QStringLiteral("state"))
                                        ? std::optional<double>(info.value(QStringLiteral("state")).toDouble())
                                        : std::nullopt);
    // The shell's version picks the shipped folder. An empty path means there is none to install,
    // and then no user copy counts as current.
    const QString shipped = shipped_file(
        QStringLiteral("gnome-shell/%1/%2").arg(extension_style(source.shell_version()), GNOME_EXTENSION_UUID));
    const bool current_user_copy = !shipped.isEmpty() && same_files(shipped, user_copy_folder());
    QString why;
    switch (extension_step(state, installed_anywhere(), current_user_copy)) {
    case ExtensionStep::Serve:
        return;
    case ExtensionStep::Enable:
        if (!source.enable_extension(GNOME_EXTENSION_UUID))
            tell_user(QStringLiteral("GNOME Shell would not enable Pippaloo's window list: the pets stay on the "
                                     "ground. Turn on \"Pippaloo's window list\" in the Extensions app."));
        return;
    case ExtensionStep::InstallForLogin:
        if (shipped.isEmpty()) {
            tell_user(QStringLiteral("Pippaloo's GNOME Shell extension is not installed with it: the pets stay "
                                     "on the ground."));
            return;
        }
        if (!copy_files(shipped, user_copy_folder(), why)) {
            tell_user(QStringLiteral("Pippaloo's GNOME Shell extension cannot be installed (%1): the pets stay "
                                     "on the ground.")
                          .arg(why));
            return;
        }
        // Freshly copied files still have to be enabled for the next login, just like files that
        // were already in place.
        [[fallthrough]];
    case ExtensionStep::WaitForLogin:
        if (!enable_for_next_login(why))
            tell_user(LOG_IN_AGAIN + QStringLiteral(" (Then turn on \"Pippaloo's window list\" in the Extensions "
                                                    "app: %1.)")
                                         .arg(why));
        else
            tell_user(LOG_IN_AGAIN);
        return;
    case ExtensionStep::Failed:
        tell_user(QStringLiteral("GNOME Shell cannot run Pippaloo's window list (%1): the pets stay on the "
                                 "ground.")
                      .arg(info.value(QStringLiteral("error")).toString()));
        return;
    }
}

} // namespace

std::unique_ptr<WindowLister> start_gnome_window_source()
{
    QString why;
    std::unique_ptr<GnomeShellWindowSource> source =
        GnomeShellWindowSource::start(QCoreApplication::applicationPid(), why);
    if (!source) {
        print_line(QStringLiteral("[Pippaloo] GNOME Shell's window list cannot be read (%1): the pets see only "
                                  "the ground and X11 windows")
                       .arg(why));
        return nullptr;
    }
    // Its outcome does not change what is returned: the source is handed out even when the
    // extension has to wait for a login.
    prepare_extension(*source);
    return source;
}

} // namespace platform::wayland
