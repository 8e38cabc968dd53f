// The X11 window lister against a real X server with a real window manager
// (the one DISPLAY names; run_on_openbox.py starts Xvfb and openbox): real
// xlogo windows, minimized, sent to another workspace, moved, and windows of
// this process that must never count.
#include "platform/seams.h"
#include "platform/x11/listing_rules.h"
#include "platform/x11/xcb_connection.h"

#include "server_waits.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Readable titles in failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::RawWindow;

// Real windows take real time to appear and move.
constexpr int PATIENCE_MS = server_test::PATIENCE_MS;
constexpr int POLL_MS = 20;
// Quiet for this long: the window manager has finished what it does.
constexpr int SETTLED_MS = 300;

using server_test::serve_event_loop;
using server_test::wait_until;

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(PATIENCE_MS);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The test's own connection: it reads what the window manager did and makes
// windows that belong to this process, as the pets' windows do.
class TestDisplay {
public:
    TestDisplay() : connection_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
        ewmh_ready_ = xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr) != 0;
    }
    ~TestDisplay()
    {
        if (ewmh_ready_)
            xcb_ewmh_connection_wipe(&ewmh_);
        xcb_disconnect(connection_);
    }
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;

    bool ready() const { return xcb_connection_has_error(connection_) == 0 && ewmh_ready_; }

    // A window of this process: override-redirect like a pet, or managed
    // like a toy or a bed.
    xcb_window_t create_own_window(QRect rect, bool override_redirect)
    {
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {override_redirect ? 1u : 0u};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, std::int16_t(rect.x()),
                          std::int16_t(rect.y()), std::uint16_t(rect.width()), std::uint16_t(rect.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_ewmh_set_wm_pid(&ewmh_, window, std::uint32_t(QCoreApplication::applicationPid()));
        xcb_map_window(connection_, window);
        sync();
        return window;
    }
    void move(xcb_window_t window, int x, int y)
    {
        const std::uint32_t position[] = {std::uint32_t(x), std::uint32_t(y)};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
        sync();
    }
    // The window manager's frame around a client, in root coordinates.
    QRect frame_rect(xcb_window_t client)
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, client), nullptr), &std::free);
        if (!tree)
            return QRect();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> frame(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, tree->parent), nullptr), &std::free);
        return frame ? QRect(frame->x, frame->y, frame->width, frame->height) : QRect();
    }
    // Everything sent so far has been carried out by the server.
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

private:
    xcb_connection_t *connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmh_ready_ = false;
};

class X11ListerOnServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.ready()) << "no X server at DISPLAY";
        // Started in this order, each one lands on top of the ones before.
        start_logo("logo A", QRect(100, 100, 300, 200));
        start_logo("logo B", QRect(250, 150, 300, 200));
        start_logo("logo C", QRect(700, 400, 200, 150));
        ASSERT_TRUE(wait_until([this] { return std::size_t(titles().size()) == logos.size(); }))
            << titles().join(", ").toStdString();
        settle();
    }
    void TearDown() override
    {
        for (auto &logo : logos) {
            logo->kill();
            logo->waitForFinished();
        }
    }

    void start_logo(const QString &title, QRect rect)
    {
        auto logo = std::make_unique<QProcess>();
        const QString geometry =
            QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
        logo->start(QStringLiteral("xlogo"),
                    {QStringLiteral("-title"), title, QStringLiteral("-geometry"), geometry});
        logos.push_back(std::move(logo));
        logo_ids[title] =
            run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                            QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)})
                .split('\n')
                .first()
                .toUInt();
    }
    QStringList titles() const
    {
        QStringList found;
        for (const RawWindow &window : lister.list_windows())
            found << window.title;
        return found;
    }
    std::optional<RawWindow> listed(const QString &title) const
    {
        for (const RawWindow &window : lister.list_windows()) {
            if (window.title == title)
                return window;
        }
        return std::nullopt;
    }
    void xdotool(const QStringList &arguments) { run(QStringLiteral("xdotool"), arguments); }
    // Waits until the window manager has stopped telling of changes, so
    // that what follows starts from a quiet desktop.
    void settle()
    {
        std::uint64_t last = lister.change_count();
        QElapsedTimer quiet;
        quiet.start();
        QElapsedTimer total;
        total.start();
        while (quiet.elapsed() < SETTLED_MS && total.elapsed() < PATIENCE_MS) {
            lister.list_windows(); // also reads the events that have arrived
            const std::uint64_t now = lister.change_count();
            if (now != last) {
                last = now;
                quiet.restart();
            }
            serve_event_loop(POLL_MS);
        }
    }

    TestDisplay display;
    platform::X11WindowLister lister{platform::open_xcb_connection,
                                     std::uint32_t(QCoreApplication::applicationPid())};
    std::vector<std::unique_ptr<QProcess>> logos;
    std::map<QString, xcb_window_t> logo_ids;
};

TEST_F(X11ListerOnServerTest, ListsTheClientWindowsTopmostFirstWithTheirFrames)
{
    EXPECT_EQ(titles(), (QStringList{"logo C", "logo B", "logo A"}));
    for (const auto &[title, id] : logo_ids) {
        SCOPED_TRACE(title.toStdString());
        const std::optional<RawWindow> window = listed(title);
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(window->handle, id);
        const QRect frame = display.frame_rect(id);
        EXPECT_EQ(window->rect, frame);
        // The frame holds a title bar: taller than the client asked to be.
        EXPECT_GT(window->rect.height(), title == "logo C" ? 150 : 200);
    }

    // The program's own seam picks this lister on Qt's xcb platform, and
    // sees the same.
    EXPECT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(platform::window_lister().can_list_windows());
    EXPECT_EQ(platform::window_lister().list_windows().size(), 3u);
}

TEST_F(X11ListerOnServerTest, LeavesOutMinimizedWindowsAndOtherWorkspaces)
{
    xdotool({QStringLiteral("windowminimize"), QString::number(logo_ids["logo A"])});
    EXPECT_TRUE(wait_until([this] { return !listed("logo A"); }));
    xdotool({QStringLiteral("set_desktop_for_window"), QString::number(logo_ids["logo B"]), QStringLiteral("1")});
    EXPECT_TRUE(wait_until([this] { return !listed("logo B"); }));
    EXPECT_EQ(titles(), QStringList{"logo C"});
}

TEST_F(X11ListerOnServerTest, ChangesOfListedWindowsMoveTheCount)
{
    const QString logo_c = QString::number(logo_ids["logo C"]);
    const QString logo_b = QString::number(logo_ids["logo B"]);
    struct Row {
        const char *name;
        std::function<void()> change;
    };
    const std::vector<Row> rows = {
        {"a move", [&] { xdotool({QStringLiteral("windowmove"), logo_c, QStringLiteral("500"), QStringLiteral("300")}); }},
        // Told only by the window's own properties: the listing would find
        // the new title, and nothing else tells of it.
        {"a new title", [&] { xdotool({QStringLiteral("set_window"), QStringLiteral("--name"), QStringLiteral("logo E"), logo_b}); }},
        {"a new window", [&] { start_logo("logo D", QRect(50, 500, 200, 150)); }},
        {"a closed window", [&] { logos.front()->kill(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        lister.list_windows(); // watching what it read
        settle();
        const std::uint64_t count = lister.change_count();
        row.change();
        EXPECT_TRUE(wait_until([&] { return lister.change_count() > count; }));
    }
    EXPECT_TRUE(lister.tells_every_change());
}

TEST_F(X11ListerOnServerTest, WindowsOfThisProcessNeitherCountNorChangeAnything)
{
    const xcb_window_t pet = display.create_own_window(QRect(300, 500, 96, 96), true);
    const xcb_window_t toy = display.create_own_window(QRect(600, 600, 120, 120), false);
    settle();
    const std::uint64_t count = lister.change_count();

    for (int step = 1; step <= 20; ++step) {
        display.move(pet, 300 + 5 * step, 500);
        display.move(toy, 600, 600 - 5 * step);
    }
    // The server carried the moves out before it answers this listing, so
    // their events are in; a few ticks more for the window manager's part.
    for (int tick = 0; tick < 10; ++tick) {
        EXPECT_EQ(titles(), (QStringList{"logo C", "logo B", "logo A"}));
        serve_event_loop(POLL_MS);
    }
    EXPECT_EQ(lister.change_count(), count);
}

TEST_F(X11ListerOnServerTest, TellsWhenTheActiveWindowFillsTheScreen)
{
    if (run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v wmctrl")}).isEmpty())
        GTEST_SKIP() << "wmctrl is not installed (scripts/setup installs it)";
    const QString logo_b = QString::number(logo_ids["logo B"]);
    const auto wmctrl = [&logo_b](const QString &state) {
        run(QStringLiteral("wmctrl"),
            {QStringLiteral("-i"), QStringLiteral("-r"), logo_b, QStringLiteral("-b"), state});
    };
    const auto fullscreen = [this] { return lister.active_fullscreen_windows(); };
    const std::vector<QRect> screen = {QRect(0, 0, 1920, 1080)};

    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), logo_b});
    EXPECT_TRUE(fullscreen().empty());
    wmctrl(QStringLiteral("add,fullscreen"));
    EXPECT_TRUE(wait_until([&] { return fullscreen() == screen; })) << "made fullscreen";

    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(logo_ids["logo C"])});
    EXPECT_TRUE(wait_until([&] { return fullscreen().empty(); })) << "another window active";
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), logo_b});
    EXPECT_TRUE(wait_until([&] { return fullscreen() == screen; })) << "active again";

    wmctrl(QStringLiteral("remove,fullscreen"));
    EXPECT_TRUE(wait_until([&] { return fullscreen().empty(); })) << "back to its own size";
}

} // namespace
