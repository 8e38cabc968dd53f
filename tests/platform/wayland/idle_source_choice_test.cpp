// Which source tells the person's idle time, decided from the session's
// variables alone.
#include "platform/wayland/idle_source_choice.h"

#include <gtest/gtest.h>

namespace {

using platform::wayland::IdleSource;
using platform::wayland::Session;

// Runs choose_idle_source over a table of sessions and checks both the source and the wording of
// its reason. The six strings of a Session are, in order, the session type, the desktop's name,
// the Wayland display, sway's socket, Hyprland's signature and the Qt platform. Nothing is read
// from the environment, so the cases do not depend on the desktop the tests run on.
TEST(IdleSourceChoice, FollowsTheSessionsVariables)
{
    struct Case {
        const char *name;
        Session session;
        IdleSource source;
        // A word that the reason has to contain. The comparison is case-sensitive, so the desktop
        // called "kde" must still be explained as "KDE".
        const char *reason_names;
    };
    // The same desktop name leads to different sources: KDE with a Wayland display takes its own
    // screen saver service, and without one the X11 source. The offscreen case has session type
    // x11 and still gets no source, so the Qt platform counts as well as the session type. A name
    // may also be one part of a colon-separated list, as in "ubuntu:GNOME".
    for (const Case &c : {
             Case{"an X11 session", {"x11", "XFCE", "", "", "", "xcb"}, IdleSource::X11ScreenSaver, "X11"},
             Case{"nothing set at all, on X", {"", "", "", "", "", "xcb"}, IdleSource::X11ScreenSaver, "X11"},
             Case{"KDE Plasma on X11: the X server sees every input",
                  {"x11", "KDE", "", "", "", "xcb"},
                  IdleSource::X11ScreenSaver,
                  "X11"},
             Case{"GNOME on X11", {"x11", "GNOME", "", "", "", "xcb"}, IdleSource::X11ScreenSaver, "X11"},
             Case{"KDE Plasma on Wayland",
                  {"wayland", "KDE", "wayland-0", "", "", "xcb"},
                  IdleSource::KdeScreenSaver,
                  "KDE"},
             Case{"KDE named by its display alone",
                  {"", "kde", "wayland-0", "", "", "xcb"},
                  IdleSource::KdeScreenSaver,
                  "KDE"},
             Case{"GNOME on Wayland, as Ubuntu names it",
                  {"wayland", "ubuntu:GNOME", "wayland-0", "", "", "xcb"},
                  IdleSource::GnomeMutter,
                  "GNOME"},
             Case{"sway: XWayland would count only the X programs' input",
                  {"wayland", "sway", "wayland-1", "/run/sway.sock", "", "xcb"},
                  IdleSource::None,
                  "sway"},
             Case{"a Wayland desktop without a name",
                  {"wayland", "", "wayland-0", "", "", "xcb"},
                  IdleSource::None,
                  "Wayland desktop"},
             Case{"offscreen", {"x11", "", "", "", "", "offscreen"}, IdleSource::None, "offscreen"},
         }) {
        SCOPED_TRACE(c.name);
        const auto choice = platform::wayland::choose_idle_source(c.session);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_TRUE(choice.reason.contains(QLatin1String(c.reason_names))) << choice.reason.toStdString();
    }
}

} // namespace
