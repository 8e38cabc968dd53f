// The text of a start-at-login registration in each platform's own format,
// and the program such a text starts. Plain text in, plain text out, so every
// format is checked on any build machine.
#pragma once

#include <QString>

namespace platform::autostart_format {

// An XDG desktop entry, as the desktop sessions of Linux and other Unix
// systems read from $XDG_CONFIG_HOME/autostart.
QString desktop_entry(const QString &program);
// The Exec value that starts program with no arguments: quoted, with the
// characters the Desktop Entry rules reserve escaped.
QString desktop_exec(const QString &program);
// The program the [Desktop Entry] group's Exec line starts, or empty.
QString desktop_entry_program(const QString &text);

// A launchd property list, as macOS reads from ~/Library/LaunchAgents.
inline const QString LAUNCH_AGENT_LABEL = QStringLiteral("local.pippaloo");
QString launch_agent(const QString &program);
// The first of the ProgramArguments, or empty.
QString launch_agent_program(const QString &text);

// A command line for the Run key of the Windows registry.
QString run_command(const QString &program);
// The program a Run command starts, or empty.
QString run_command_program(const QString &command);

} // namespace platform::autostart_format
