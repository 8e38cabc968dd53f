// Starting at login: the entry each platform reads, written into and removed
// from a temporary folder, and set right again at start when it went stale.
#include "platform/autostart.h"
#include "platform/autostart_file.h"
#include "platform/autostart_formats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace format = platform::autostart_format;

namespace {

// A missing or unreadable file gives the same empty result as an empty one, so tests that care
// about the difference ask QFile::exists.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT returns from its function without a value, so this helper must be void. A failure
// leaves only the helper, and the calling test goes on. The file is flushed and closed when it
// goes out of scope.
void write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A program file the session could start.
QString make_program(const QString &path)
{
    write_file(path, "#!/bin/sh\n");
    // Adds the owner's execute bit to the permissions already there. Without it the file would
    // count as one that cannot run, and refresh_autostart would treat an entry naming it as stale.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

struct ExecCase {
    const char *name;
    QString program;
    QString exec; // as it stands in the file
};

TEST(DesktopEntryExec, QuotesThePathAndEscapesWhatTheEntryRulesReserve)
{
    // The raw strings show the characters exactly as they stand in the file. A backslash is
    // doubled by each of the two rules, so one in the path becomes four. A percent sign is doubled
    // because a single one starts a field code, and a newline becomes \n because an entry must
    // stay on one line.
    const ExecCase cases[] = {
        {"plain", "/usr/bin/pippaloo", R"("/usr/bin/pippaloo")"},
        {"spaces", "/home/ann/My Pets/pippaloo", R"("/home/ann/My Pets/pippaloo")"},
        // Quoting escapes with one backslash, and the entry's string rules
        // double every backslash again.
        {"dollar", "/opt/$HOME/pippaloo", R"("/opt/\\$HOME/pippaloo")"},
        {"double quote", "/opt/a\"b/pippaloo", R"("/opt/a\\"b/pippaloo")"},
        {"backtick", "/opt/a`b/pippaloo", R"("/opt/a\\`b/pippaloo")"},
        {"backslash", "/opt/a\\b/pippaloo", R"("/opt/a\\\\b/pippaloo")"},
        {"percent", "/opt/100%/pippaloo", R"("/opt/100%%/pippaloo")"},
        {"newline", "/opt/a\nb/pippaloo", R"("/opt/a\nb/pippaloo")"},
    };
    for (const ExecCase &c : cases) {
        EXPECT_EQ(format::desktop_exec(c.program), c.exec) << c.name;
        const QString entry = format::desktop_entry(c.program);
        // The newlines on both sides make sure that Exec is a whole line and not part of another
        // one.
        EXPECT_TRUE(entry.contains("\nExec=" + c.exec + "\n")) << c.name;
        EXPECT_EQ(format::desktop_entry_program(entry), c.program) << c.name << ": read back";
    }
}

TEST(DesktopEntryExec, ReadsTheProgramOfEntriesWrittenByHandOrBrokenAsNothing)
{
    // The reader takes the first word or the quoted text and drops what follows, including a
    // carriage return. It looks only in the [Desktop Entry] group, and a missing Exec or an
    // unclosed quote gives an empty program instead of a guess.
    const struct {
        const char *name;
        const char *text;
        QString program;
    } cases[] = {
        {"arguments after the program", "[Desktop Entry]\nExec=/usr/bin/pippaloo --debug\n", "/usr/bin/pippaloo"},
        {"spaces around the equals sign", "[Desktop Entry]\nExec = \"/a b/pippaloo\" %U\r\n", "/a b/pippaloo"},
        {"a bare name", "[Desktop Entry]\nExec=pippaloo\n", "pippaloo"},
        {"Exec of another group", "[Desktop Action New]\nExec=/other\n[Desktop Entry]\nName=P\n", ""},
        {"no Exec", "[Desktop Entry]\nName=Pippaloo\n", ""},
        {"an unclosed quote", "[Desktop Entry]\nExec=\"/a b/pippaloo\n", ""},
        {"not an entry at all", "\x01\x02 garbage", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(format::desktop_entry_program(c.text), c.program) << c.name;
}

TEST(LaunchAgent, StartsTheProgramAtLoginInAGraphicalSession)
{
    // The path holds spaces and the characters &, < and >, which would break the XML if written as
    // they are.
    const QString program = "/Applications/Pip & Co <1>.app/Contents/MacOS/pippaloo";
    const QString plist = format::launch_agent(program);

    EXPECT_TRUE(plist.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist"));
    EXPECT_TRUE(plist.contains("<key>Label</key>\n\t<string>local.pippaloo</string>"));
    EXPECT_TRUE(plist.contains("<key>RunAtLoad</key>\n\t<true/>"));
    // "Aqua" is the launchd session type for a graphical login, which keeps the program from
    // starting in sessions without a desktop.
    EXPECT_TRUE(plist.contains("<string>Aqua</string>"));
    EXPECT_TRUE(plist.contains("Pip &amp; Co &lt;1&gt;.app")) << "the path is escaped for XML";
    EXPECT_EQ(format::launch_agent_program(plist), program);
    // Well-formed XML that names no program and text that is not XML both read as empty, so a
    // caller has one case to handle.
    EXPECT_EQ(format::launch_agent_program("<plist><dict><key>Label</key><string>x</string></dict></plist>"), "");
    EXPECT_EQ(format::launch_agent_program("not xml <<<"), "");
}

TEST(RunCommand, QuotesTheProgramAndReadsItBack)
{
    // The space in "Program Files" is why quotes are needed: without them the command is read only
    // up to the first space, as the "--debug" example below shows.
    const QString program = R"(C:\Program Files\Pippaloo\pippaloo.exe)";
    EXPECT_EQ(format::run_command(program), "\"" + program + "\"");
    EXPECT_EQ(format::run_command_program(format::run_command(program)), program);
    EXPECT_EQ(format::run_command_program(R"(C:\Tools\pippaloo.exe --debug)"), R"(C:\Tools\pippaloo.exe)");
    EXPECT_EQ(format::run_command_program(R"("C:\unclosed)"), "");
}

struct FormatCase {
    const char *name;
    // Holds a reference, so the format object must live at least as long as the table that points
    // to it.
    const platform::AutostartFileFormat &format;
    const char *file_name;
};

class AutostartFileTest : public testing::Test {
protected:
    // Belongs to one test's fixture object and removes the folder with its contents when that
    // object is destroyed.
    QTemporaryDir scratch;
    // Neither "config" nor "autostart" exists at first, so enabling has to create both levels.
    QString folder() const { return scratch.path() + "/config/autostart"; } // not there yet
    // Writes the file again on each call but returns the same path, so the tests can use it like a
    // constant.
    QString program() { return make_program(scratch.path() + "/pippaloo"); }

    static inline const FormatCase FORMATS[] = {
        {"XDG", platform::DESKTOP_ENTRY, "pippaloo.desktop"},
        {"LaunchAgent", platform::LAUNCH_AGENT, "local.pippaloo.plist"},
    };
};

TEST_F(AutostartFileTest, EnableWritesTheEntryAndDisableRemovesIt)
{
    // Both formats use the same folder. Their file names differ, so one round cannot disturb the
    // other.
    for (const FormatCase &c : FORMATS) {
        platform::AutostartFile registration(folder(), program(), c.format);
        const QString path = folder() + "/" + c.file_name;
        EXPECT_EQ(registration.path(), path) << c.name;
        EXPECT_EQ(registration.registered_program(), "") << c.name;

        // An empty text means success, here and in disable(); otherwise the text is the error
        // message.
        EXPECT_EQ(registration.enable(), "") << c.name;
        EXPECT_EQ(read_file(path), c.format.text_for(program()).toUtf8()) << c.name;
        EXPECT_EQ(registration.registered_program(), program()) << c.name;

        EXPECT_EQ(registration.disable(), "") << c.name;
        EXPECT_FALSE(QFile::exists(path)) << c.name;
        EXPECT_EQ(registration.disable(), "") << c.name << ": nothing to remove is fine";
    }
}

TEST_F(AutostartFileTest, AFolderThatCannotBeMadeIsReportedNotThrown)
{
    // A plain file takes the name "config", so the folder below it cannot be created.
    write_file(scratch.path() + "/config", "a file where the folder should be");
    platform::AutostartFile registration(folder(), program(), platform::DESKTOP_ENTRY);

    EXPECT_TRUE(registration.enable().contains(folder()));
    // Without an entry there is nothing to remove, so disabling succeeds even though the folder
    // could not be made.
    EXPECT_EQ(registration.disable(), "");
    EXPECT_EQ(registration.registered_program(), "");
}

TEST_F(AutostartFileTest, RefreshRewritesAMissingOrStaleEntryAndLeavesAWorkingOneAlone)
{
    const QString entry = folder() + "/pippaloo.desktop";
    const QString other_program = make_program(scratch.path() + "/another-pippaloo");
    // Names a different program that exists and adds an argument, so rewriting this entry would
    // visibly lose what the user set up.
    const QByteArray hand_made = "[Desktop Entry]\nExec=" + other_program.toUtf8() + " --debug\n";
    const struct {
        const char *name;
        // No value means that there is no entry file at all, which differs from an entry that
        // names no program.
        std::optional<QByteArray> before;
        QByteArray after;
    } cases[] = {
        {"missing", std::nullopt, format::desktop_entry(program()).toUtf8()},
        {"a program that is gone", format::desktop_entry(scratch.path() + "/gone/pippaloo").toUtf8(),
         format::desktop_entry(program()).toUtf8()},
        {"no program named", "[Desktop Entry]\nName=Pippaloo\n", format::desktop_entry(program()).toUtf8()},
        {"still starts a program", hand_made, hand_made},
    };
    platform::AutostartFile registration(folder(), program(), platform::DESKTOP_ENTRY);
    // refresh_autostart() takes no argument and reaches the registration through this seam. Being
    // declared second, the seam is destroyed first and so never outlives the object it refers to.
    platform::ScopedSeam<platform::Autostart> installed(registration);
    for (const auto &c : cases) {
        // Removes what the previous case left, so that the "missing" state does not depend on the
        // order of the table.
        QFile::remove(entry);
        if (c.before) {
            // Makes the folder for cases that start with an entry, and succeeds if it is already
            // there.
            QDir().mkpath(folder());
            write_file(entry, *c.before);
        }
        EXPECT_EQ(platform::refresh_autostart(), "") << c.name;
        EXPECT_EQ(read_file(entry), c.after) << c.name;
    }
}

TEST(ProgramExists, OnlyAnExecutableFileOrANameOnThePathCanBeStarted)
{
    QTemporaryDir scratch;
    const QString executable = make_program(scratch.path() + "/pippaloo");
    const QString plain_file = scratch.path() + "/notes.txt";
    write_file(plain_file, "not a program");
    // A path must lead to a regular file with execute permission, so a folder is refused although
    // folders usually carry that bit too. A bare name is looked up on the PATH instead, and an
    // empty name matches nothing.
    const struct {
        const char *name;
        QString program;
        bool exists;
    } cases[] = {
        {"executable file", executable, true},
        {"a file that cannot run", plain_file, false},
        {"a folder", scratch.path(), false},
        {"gone", scratch.path() + "/gone", false},
        {"nothing", "", false},
        {"a name on the PATH", "sh", true},
        {"a name on no PATH", "surely-no-such-program-here", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::program_exists(c.program), c.exists) << c.name;
}

} // namespace
