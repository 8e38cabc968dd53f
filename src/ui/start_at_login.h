// The "Start when I log in" setting: the switch stored in the preferences and
// the platform's start-up registration, kept in step with each other.
#pragma once

namespace start_at_login {

inline constexpr char PREFERENCE_KEY[] = "auto_start";

// Registers the program to start at login, or removes it. A failure prints
// one line; the stored switch stays as the user set it.
void apply(bool enabled);

// For the program's start: when the stored switch is on, registers the
// program again if its registration is missing or starts a program that is
// no longer there. A failure prints one line.
void refresh();

} // namespace start_at_login
