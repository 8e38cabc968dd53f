// What the program does about its GNOME Shell extension, from what the
// running shell says of it, and the list of enabled extensions it edits for
// the next login.
#include "platform/wayland/gnome_extension_plan.h"

#include <gtest/gtest.h>

namespace {

using platform::wayland::ExtensionState;
using platform::wayland::ExtensionStep;

TEST(GnomeExtensionPlan, TheShellsStateDecidesTheStep)
{
    struct Case {
        const char *name;
        std::optional<double> state; // GetExtensionInfo's, none where the shell does not know it
        bool installed_copy;
        bool current_user_copy;
        ExtensionStep step;
    };
    for (const Case &c : {
             Case{"running", 1.0, true, false, ExtensionStep::Serve},
             Case{"turned off by the user", 2.0, true, true, ExtensionStep::Enable},
             Case{"loaded, never enabled", 6.0, true, false, ExtensionStep::Enable},
             Case{"never installed", std::nullopt, false, false, ExtensionStep::InstallForLogin},
             Case{"the shell names it uninstalled", 99.0, false, false, ExtensionStep::InstallForLogin},
             Case{"installed by the package after the shell started", std::nullopt, true, false,
                  ExtensionStep::WaitForLogin},
             Case{"installed by an earlier run", std::nullopt, true, true, ExtensionStep::WaitForLogin},
             Case{"the system's copy is of another shell's style", 4.0, true, false,
                  ExtensionStep::InstallForLogin},
             Case{"an older copy of the user's fails", 3.0, true, false, ExtensionStep::InstallForLogin},
             Case{"the shipped copy itself fails", 3.0, true, true, ExtensionStep::Failed},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::wayland::extension_step(platform::wayland::extension_state_from_number(c.state),
                                                    c.installed_copy, c.current_user_copy),
                  c.step);
    }
}

TEST(GnomeExtensionPlan, TheShellsVersionPicksHowTheExtensionIsLoaded)
{
    for (const auto &[version, style] : std::vector<std::pair<QString, QString>>{{"43.9", "imports"},
                                                                                 {"44.0", "imports"},
                                                                                 {"45.beta", "module"},
                                                                                 {"50.1", "module"},
                                                                                 {"", "module"},
                                                                                 {"unknown", "module"}}) {
        SCOPED_TRACE(version.toStdString());
        EXPECT_EQ(platform::wayland::extension_style(version), style);
    }
}

TEST(GnomeExtensionPlan, TheUuidJoinsTheEnabledExtensionsOnce)
{
    const QString uuid = platform::wayland::GNOME_EXTENSION_UUID;
    struct Case {
        const char *name;
        QString printed; // as gsettings prints the list
        std::optional<QString> written;
    };
    for (const Case &c : {
             Case{"an empty list", "@as []\n", "['" + uuid + "']"},
             Case{"others kept in order", "['a@b', \"it's@c\"]\n", "['a@b', 'it\\'s@c', '" + uuid + "']"},
             Case{"escapes read back", "['back\\\\slash@d']", "['back\\\\slash@d', '" + uuid + "']"},
             Case{"already there", "['" + uuid + "']", std::nullopt},
             Case{"not a list", "No such schema “org.gnome.shell”", std::nullopt},
             Case{"an unclosed string", "['a@b]", std::nullopt},
             Case{"a trailing comma", "['a@b', ]", std::nullopt},
             Case{"no comma between", "['a@b' 'c@d']", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::wayland::with_extension_enabled(c.printed, uuid), c.written);
    }
}

} // namespace
