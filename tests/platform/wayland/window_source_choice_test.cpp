// Which window source serves, decided from the session's variables alone.
#include "platform/wayland/window_source_choice.h"

#include <gtest/gtest.h>

namespace {

using platform::wayland::Session;
using platform::wayland::WindowSource;

// Runs choose_window_source over a table of sessions and checks the source, a word of the reason
// and whether the user should be told. A second test takes the fallback for a shell that was
// chosen but cannot be asked. The Session strings are given in the order session type, desktop
// name, Wayland display, sway socket, Hyprland signature and Qt platform, so nothing depends on
// the environment of the test run.
TEST(WindowSourceChoice, FollowsTheSessionsVariables)
{
    struct Case {
        const char *name;
        Session session;
        WindowSource source;
        const char *reason_names; // a word of the reason a user needs to see
        // True where a Wayland desktop offers no source that can serve. Having no source is not
        // enough for it: with Qt on "offscreen" or "wayland" the source is None too, but the user
        // is not told.
        bool tell_user;
    };
    // The socket is enough to choose sway, even when the session type and the desktop's name are
    // both empty.
    const QString sway_socket = QStringLiteral("/run/user/1000/sway-ipc.1000.42.sock");
    // Cases that differ in one string show what decides. KDE gives KWin with a Wayland display,
    // X11 without one, and None when Qt itself runs on Wayland. A desktop's name is matched as a
    // whole part between colons: "ubuntu:GNOME" is GNOME and "GNOMEish" is not. A session type of
    // "wayland" without a display still counts as Wayland and does not fall back to the X11 list.
    for (const Case &c : {
             Case{"sway",
                  {"wayland", "sway", "wayland-1", sway_socket, "", "xcb"},
                  WindowSource::Sway,
                  "SWAYSOCK",
                  false},
             Case{"sway started headless, without a session type",
                  {"", "", "wayland-1", sway_socket, "", "xcb"},
                  WindowSource::Sway,
                  "SWAYSOCK",
                  false},
             Case{"Hyprland",
                  {"wayland", "Hyprland", "wayland-1", "", "v0.41_1700000000_123", "xcb"},
                  WindowSource::Hyprland,
                  "HYPRLAND_INSTANCE_SIGNATURE",
                  false},
             Case{"an X11 session", {"x11", "XFCE", "", "", "", "xcb"}, WindowSource::X11, "X11", false},
             Case{"an X11 session offscreen",
                  {"x11", "", "", "", "", "offscreen"},
                  WindowSource::None,
                  "offscreen",
                  false},
             Case{"nothing set at all, on X", {"", "", "", "", "", "xcb"}, WindowSource::X11, "X11", false},
             Case{"KDE Plasma on Wayland",
                  {"wayland", "KDE", "wayland-0", "", "", "xcb"},
                  WindowSource::KWin,
                  "KWin",
                  false},
             Case{"KDE Plasma on X11: the X list is whole",
                  {"x11", "KDE", "", "", "", "xcb"},
                  WindowSource::X11,
                  "X11",
                  false},
             Case{"GNOME on Wayland, as Ubuntu names it",
                  {"wayland", "ubuntu:GNOME", "wayland-0", "", "", "xcb"},
                  WindowSource::Gnome,
                  "extension",
                  false},
             Case{"GNOME with Qt on Wayland itself: no extension reaches a program it cannot place",
                  {"wayland", "GNOME", "wayland-0", "", "", "wayland"},
                  WindowSource::None,
                  "wayland",
                  false},
             Case{"KDE with Qt on Wayland itself",
                  {"wayland", "KDE", "wayland-0", "", "", "wayland"},
                  WindowSource::None,
                  "wayland",
                  false},
             Case{"weston", {"wayland", "weston", "wayland-0", "", "", "xcb"}, WindowSource::None, "weston", true},
             Case{"a Wayland desktop that names itself nothing",
                  {"", "", "wayland-0", "", "", "xcb"},
                  WindowSource::None,
                  "ground",
                  true},
             Case{"a Wayland session type without a display",
                  {"wayland", "labwc", "", "", "", "xcb"},
                  WindowSource::None,
                  "labwc",
                  true},
             Case{"a desktop whose name only contains GNOME",
                  {"wayland", "GNOMEish", "wayland-0", "", "", "xcb"},
                  WindowSource::None,
                  "GNOMEish",
                  true},
         }) {
        SCOPED_TRACE(c.name);
        const platform::wayland::WindowSourceChoice choice = platform::wayland::choose_window_source(c.session);
        EXPECT_EQ(choice.source, c.source);
        // The match is case-sensitive, so the word has to appear in the reason spelled as it is in
        // the table, including names the session made up, such as "GNOMEish".
        EXPECT_TRUE(choice.reason.contains(QLatin1String(c.reason_names))) << choice.reason.toStdString();
        EXPECT_EQ(choice.tell_user, c.tell_user);
    }
}

TEST(WindowSourceChoice, AShellThatCannotBeAskedLeavesTheXServersListAndSaysSo)
{
    for (WindowSource shell : {WindowSource::KWin, WindowSource::Gnome}) {
        // The choice handed in is one that choose_window_source could have made, with a source, a
        // reason and no word to the user. Only the shell differs between the two rounds.
        const auto fallback = platform::wayland::without_the_shell({shell, QStringLiteral("chosen"), false});
        EXPECT_EQ(fallback.source, WindowSource::X11);
        // The reason has to open with the name of the shell that failed and not with the old text
        // "chosen". The source is X11 by now, so the reason is where a reader can still see which
        // shell was meant to serve.
        EXPECT_TRUE(fallback.reason.startsWith(platform::wayland::source_name(shell)))
            << fallback.reason.toStdString();
        // The fallback still has a source that lists windows, so the user is not told.
        EXPECT_FALSE(fallback.tell_user);
    }
}

} // namespace
