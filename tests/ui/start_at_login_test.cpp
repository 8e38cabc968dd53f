// At start, the registration is set right only for a user who asked to
// start at login, and only when it no longer starts a program.
#include "ui/start_at_login.h"

#include "recording_autostart.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(StartAtLoginRefresh, RegistersAgainOnlyWhenAskedForAndMissingOrStale)
{
    const struct {
        const char *name;
        const char *preferences; // nullptr: no file
        QString registered;
        QStringList calls;
    } cases[] = {
        {"no preferences", nullptr, "", {}},
        {"switched off", R"({"auto_start": false})", "", {}},
        {"not a switch", R"({"auto_start": "yes"})", "", {}},
        {"on, nothing registered", R"({"auto_start": true})", "", {"enable"}},
        {"on, the program is gone", R"({"auto_start": true})", "/no/such/folder/pippaloo", {"enable"}},
        {"on, the program is there", R"({"auto_start": true})", "/bin/sh", {}},
    };
    for (const auto &c : cases) {
        test_support::reset_data_folder();
        if (c.preferences)
            test_support::write_data_file("preferences.json", c.preferences);
        ui_fakes::RecordingAutostart autostart;
        autostart.registered = c.registered;

        start_at_login::refresh();

        EXPECT_EQ(autostart.calls, c.calls) << c.name;
    }
}

} // namespace
