// Where the one program of a user and display keeps its socket and lock,
// and that a first start says nothing about other starts.
#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// Sets variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Takes the old value of each variable before changing it. An empty optional removes the
    // variable, which is not the same as setting it to an empty text.
    explicit ScopedEnvironment(const std::map<const char *, std::optional<QString>> &values)
    {
        for (const auto &[name, value] : values) {
            saved_[name] =
                qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
            if (value)
                qputenv(name, value->toLocal8Bit());
            else
                qunsetenv(name);
        }
    }
    // Runs on every way out of the scope, so a failed assertion does not leave changed variables
    // to later tests.
    ~ScopedEnvironment()
    {
        for (const auto &[name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    // The keys are compared as pointers and the text is not copied, so names must outlive the
    // object, as string literals do.
    std::map<const char *, std::optional<QByteArray>> saved_;
};

struct PathCase {
    const char *name;
    std::optional<QString> runtime; // "@" stands for the test's runtime folder
    std::optional<QString> display;
    std::optional<QString> wayland_display;
    QString expected; // "@" the runtime folder, "%" the temporary folder
};

TEST(SingleInstance, SocketLivesInTheUsersOwnRuntimeFolderElseInTheTemporaryOne)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // A path that exists but is no folder, to show that mere existence is not enough for the
    // runtime folder.
    const QString not_a_folder = runtime.filePath("a-file");
    QFile file(not_a_folder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Colons and slashes in the display name become underscores, so ":1" gives "pippaloo-_1". The
    // user's name is added only in the temporary folder, which other users may share.
    const PathCase cases[] = {
        {"X display", QString("@"), QString(":1"), std::nullopt, "@/pippaloo-_1"},
        {"X display before Wayland's", QString("@"), QString(":0"), QString("wayland-1"), "@/pippaloo-_0"},
        {"Wayland alone", QString("@"), std::nullopt, QString("wayland-1"), "@/pippaloo-wayland-1"},
        {"Wayland as a path", QString("@"), std::nullopt, QString("/run/user/1000/wayland-1"),
         "@/pippaloo-_run_user_1000_wayland-1"},
        {"no display at all", QString("@"), std::nullopt, std::nullopt, "@/pippaloo-desktop"},
        {"no runtime folder", std::nullopt, QString(":1"), std::nullopt, "%/pippaloo-tester-_1"},
        {"runtime folder gone", runtime.filePath("gone"), QString(":1"), std::nullopt, "%/pippaloo-tester-_1"},
        {"runtime folder is a file", not_a_folder, QString(":1"), std::nullopt, "%/pippaloo-tester-_1"},
    };
    for (const PathCase &row : cases) {
        SCOPED_TRACE(row.name);
        // An unset runtime never equals "@", so it passes through unchanged and the variable gets
        // removed.
        const std::optional<QString> folder = row.runtime == QString("@") ? runtime.path() : row.runtime;
        // Lives for one row, so each row starts again from the real environment. USER is fixed
        // because it appears in the fallback names.
        const ScopedEnvironment environment({{"XDG_RUNTIME_DIR", folder},
                                             {"DISPLAY", row.display},
                                             {"WAYLAND_DISPLAY", row.wayland_display},
                                             {"USER", QString("tester")}});
        QString expected = row.expected;
        expected.replace("@", runtime.path()).replace("%", QDir::tempPath());
        EXPECT_EQ(SingleInstance::default_socket_path(), expected);
    }
}

TEST(SingleInstance, AFirstStartSaysNothingAndServes)
{
    QTemporaryDir folder;
    SingleInstance instance(folder.filePath("pippaloo-test"));

    testing::internal::CaptureStdout();
    // Asked first, as a starting program would: false means nobody was there to take over, and
    // this instance can go on to serve.
    const bool handed_over = instance.hand_over({});
    const bool serving = instance.serve([](const QString &) {});
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(handed_over);
    EXPECT_TRUE(serving);
    EXPECT_EQ(printed, "");
}

TEST(SingleInstance, ALockThatCannotBeMadeIsNotTakenForAnotherStart)
{
    QTemporaryDir folder;
    // The folder "missing" is never created, so the lock file beside the socket cannot be made
    // either.
    const QString socket = folder.filePath("missing/pippaloo-test");
    SingleInstance instance(socket);

    testing::internal::CaptureStdout();
    // The failure must not be read as another running program, or the pet would never start. It
    // returns false and prints one line naming the lock, which is the socket path with ".lock"
    // added.
    EXPECT_FALSE(instance.hand_over({}));
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(
        printed,
        ("Could not make the lock file " + socket + ".lock (unknown error); starting anyway\n").toStdString());
}

} // namespace
