// A start-at-login registration that is one file in a folder the session
// reads at login: an XDG autostart entry, or a macOS LaunchAgent.
#pragma once

#include "autostart.h"

namespace platform {

// How one session describes a program to start at login, as a file.
struct AutostartFileFormat {
    QString file_name;
    QString (*text_for)(const QString &program);
    QString (*program_in)(const QString &text); // empty when the text names none
};

extern const AutostartFileFormat DESKTOP_ENTRY; // pippaloo.desktop in an XDG autostart folder
extern const AutostartFileFormat LAUNCH_AGENT;  // a launchd property list in ~/Library/LaunchAgents

class AutostartFile final : public Autostart {
public:
    AutostartFile(const QString &folder, const QString &program, const AutostartFileFormat &format);

    QString path() const { return path_; }

    QString enable() override;
    QString disable() override;
    QString registered_program() const override;

private:
    const QString folder_;
    const QString path_;
    const QString program_;
    const AutostartFileFormat &format_;
};

} // namespace platform
