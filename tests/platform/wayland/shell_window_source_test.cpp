// A shell's window list serves only that shell's own Wayland session.
#include "platform/wayland/shell_window_source.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellDesktop, IsReadFromTheSession)
{
    using platform::ShellDesktop;
    struct Row {
        const char *current_desktop;
        const char *wayland_display;
        ShellDesktop expected;
    };
    const std::vector<Row> rows = {
        {"KDE", "wayland-0", ShellDesktop::kde},
        {"ubuntu:GNOME", "wayland-0", ShellDesktop::gnome},
        {"GNOME-Classic:GNOME", "wayland-1", ShellDesktop::gnome},
        {"kde", "wayland-0", ShellDesktop::kde},
        {"KDE", "", ShellDesktop::none}, // a Plasma X11 session: the X list is whole
        {"KDEish", "wayland-0", ShellDesktop::none},
        {"sway", "wayland-1", ShellDesktop::none},
        {"", "wayland-0", ShellDesktop::none},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.current_desktop) + " / " + row.wayland_display);
        EXPECT_EQ(platform::shell_desktop(row.current_desktop, row.wayland_display), row.expected);
    }
}

} // namespace
