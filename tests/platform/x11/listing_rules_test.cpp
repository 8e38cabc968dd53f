// The X11 lister's rules against a scripted server: which windows count,
// the rectangle a person sees, the order, and which events are changes.
#include "platform/x11/listing_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

using platform::RawWindow;
using platform::X11WindowLister;
using platform::x11::ClientWindow;
using platform::x11::DesktopEvent;
using platform::x11::Extents;
using platform::x11::WindowId;
using platform::x11::WindowType;
using Kind = DesktopEvent::Kind;

constexpr std::uint32_t OWN_PID = 4242;
// Stands for any other program: all that matters is that it differs from OWN_PID.
constexpr std::uint32_t OTHER_PID = 77;

// What the server holds. A connection to it breaks for good when the server
// goes down, as a real one does.
struct FakeServer {
    platform::x11::RootState root;
    std::map<WindowId, ClientWindow> windows;
    std::vector<WindowId> vanishing; // closed between the list and the reading
    // Waits here until take_events empties it. A test that assigns to it directly queues events
    // without calling the hearer; arrive() does both.
    std::vector<DesktopEvent> events;
    std::vector<WindowId> read_in_full; // every window read_windows was asked for
    std::optional<WindowId> active;     // _NET_ACTIVE_WINDOW
    WindowId followed = 0;
    std::vector<WindowId> watched; // whose read properties the events tell of
    int active_reads = 0;
    // False makes every connection dead at once, but setting it back to true revives those of the
    // same generation. To stand for a new server a test has to raise generation as well.
    bool up = true;
    bool drops_while_reading = false;
    // Counts the connections the fixture's factory handed out; a call refused while the server is
    // down is not counted.
    int connections = 0;
    int generation = 0;
    std::function<void(const DesktopEvent &)> hearer; // the live connection's

    // An event comes in: heard at once, and taken with the others later.
    void arrive(const DesktopEvent &event)
    {
        // Queued before the hearer is called, so a hearer that asks for the events at once would
        // already find this one.
        events.push_back(event);
        if (hearer)
            hearer(event);
    }
};

class FakeConnection final : public platform::x11::Connection {
public:
    // Remembers the generation it was born in. A connection made in generation 0 stays dead once
    // the server is at 1, even when the server is up again.
    explicit FakeConnection(FakeServer &server) : server_(server), generation_(server.generation) {}
    bool is_alive() const override { return server_.up && generation_ == server_.generation; }
    platform::x11::RootState read_root() override { return server_.root; }
    std::vector<ClientWindow> read_windows(const std::vector<WindowId> &ids) override
    {
        // The server goes down here, yet the windows found are still returned. The loss shows only
        // in is_alive(), so a lister that trusted the reply without asking would list windows of a
        // dead server.
        if (server_.drops_while_reading)
            server_.up = false;
        // Notes the ids as asked for, including those that turn out to be closed or unknown, so a
        // test can check what the lister spent a full reading on.
        server_.read_in_full.insert(server_.read_in_full.end(), ids.begin(), ids.end());
        std::vector<ClientWindow> found;
        for (const WindowId id : ids) {
            const auto window = server_.windows.find(id);
            const bool vanished =
                std::find(server_.vanishing.begin(), server_.vanishing.end(), id) != server_.vanishing.end();
            // A window that is gone is skipped without a placeholder, so the reply can be shorter
            // than the request and has to be matched by id, not by position.
            if (window != server_.windows.end() && !vanished)
                found.push_back(window->second);
        }
        return found;
    }
    // The cheap question before the full reading: it answers with ids alone, in the order given,
    // and leaves no trace in read_in_full. Ids without a client window, such as those of frames,
    // drop out.
    std::vector<WindowId> viewable_managed(const std::vector<WindowId> &ids) override
    {
        std::vector<WindowId> kept;
        for (const WindowId id : ids) {
            const auto window = server_.windows.find(id);
            if (window != server_.windows.end() && window->second.viewable && !window->second.override_redirect)
                kept.push_back(id);
        }
        return kept;
    }
    // Hands the queue over and leaves it empty, so each event is taken once, by whichever of the
    // lister's methods asks first.
    std::vector<DesktopEvent> take_events() override { return std::exchange(server_.events, {}); }
    std::optional<WindowId> read_active_window() override
    {
        ++server_.active_reads;
        return server_.active;
    }
    void follow_window(WindowId window) override { server_.followed = window; }
    // Replaces the earlier set instead of adding to it, so watched shows the last request alone.
    void watch_properties(const std::vector<WindowId> &windows) override { server_.watched = windows; }
    void on_arrival(std::function<void(const DesktopEvent &)> heard) override
    {
        server_.hearer = std::move(heard);
    }

private:
    // Not owned: the server has to outlive every connection made to it.
    FakeServer &server_;
    int generation_;
};

// A plain client of another program on the current workspace, in a frame of
// its own, not yet decorated.
ClientWindow client(WindowId id, QRect rect = QRect(100, 100, 400, 300))
{
    ClientWindow window;
    window.id = id;
    // The fixed offset lets the tests write frame ids by hand: window 1 sits in frame 1001, window
    // 50 in frame 1050.
    window.frame = id + 1000;
    window.viewable = true;
    window.client_rect = rect;
    window.types = {WindowType::Normal};
    window.desktop = 0;
    window.pid = OTHER_PID;
    window.net_wm_name = QStringLiteral("Editor");
    return window;
}

class X11WindowListerTest : public testing::Test {
protected:
    // Replaces the stacking list but only adds to or overwrites the window map. After
    // serve({client(1)}) and serve({client(2)}) the list holds 2 alone, while window 1 can still
    // be read.
    void serve(std::vector<ClientWindow> bottom_to_top)
    {
        // Gives the optional a new, empty list: push_back needs one to exist, and the ids of an
        // earlier call must not remain.
        server.root.client_list_stacking.emplace();
        for (ClientWindow &window : bottom_to_top) {
            server.root.client_list_stacking->push_back(window.id);
            server.windows[window.id] = std::move(window);
        }
    }
    // Makes a full listing on each call. Some tests call it just for that effect, since the
    // listing decides which windows' events count as changes afterwards.
    std::vector<WindowId> listed_ids() const
    {
        std::vector<WindowId> ids;
        for (const RawWindow &window : lister.list_windows())
            ids.push_back(WindowId(window.handle));
        return ids;
    }

    // Declared before the lister so that it is destroyed after it: the lister's factory and the
    // connections made by it refer to this object.
    FakeServer server;
    X11WindowLister lister{[this]() -> std::unique_ptr<platform::x11::Connection> {
                               if (!server.up)
                                   return nullptr;
                               ++server.connections;
                               return std::make_unique<FakeConnection>(server);
                           },
                           OWN_PID};
};

TEST_F(X11WindowListerTest, LeavesOutWindowsAPersonDoesNotSeeOrThatAreOurs)
{
    struct Row {
        const char *name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(ClientWindow &);
        bool listed;
    };
    const std::vector<Row> rows = {
        {"a plain client", [](ClientWindow &) {}, true},
        {"not viewable", [](ClientWindow &w) { w.viewable = false; }, false},
        {"override-redirect", [](ClientWindow &w) { w.override_redirect = true; }, false},
        {"minimized", [](ClientWindow &w) { w.hidden = true; }, false},
        {"on another workspace", [](ClientWindow &w) { w.desktop = 2; }, false},
        {"on every workspace", [](ClientWindow &w) { w.desktop = platform::x11::ALL_DESKTOPS; }, true},
        {"with no workspace said", [](ClientWindow &w) { w.desktop.reset(); }, true},
        {"of this process", [](ClientWindow &w) { w.pid = OWN_PID; }, false},
        {"of no known process", [](ClientWindow &w) { w.pid.reset(); }, true},
        {"a dialog", [](ClientWindow &w) { w.types = {WindowType::Dialog}; }, true},
        {"with no type", [](ClientWindow &w) { w.types.clear(); }, true},
        {"a dock", [](ClientWindow &w) { w.types = {WindowType::Dock}; }, false},
        {"the desktop", [](ClientWindow &w) { w.types = {WindowType::Desktop}; }, false},
        {"a notification", [](ClientWindow &w) { w.types = {WindowType::Notification}; }, false},
        {"a tool tip", [](ClientWindow &w) { w.types = {WindowType::Tooltip}; }, false},
        {"a torn-off menu", [](ClientWindow &w) { w.types = {WindowType::Menu}; }, false},
        {"a drop-down menu", [](ClientWindow &w) { w.types = {WindowType::DropdownMenu}; }, false},
        {"a pop-up menu", [](ClientWindow &w) { w.types = {WindowType::PopupMenu}; }, false},
        {"a splash screen", [](ClientWindow &w) { w.types = {WindowType::Splash}; }, false},
        // The first type understood decides; unknown ones are passed over.
        {"an unknown type, then dock",
         [](ClientWindow &w) {
             w.types = {WindowType::Unknown, WindowType::Dock};
         },
         false},
        {"normal, then dock",
         [](ClientWindow &w) {
             w.types = {WindowType::Normal, WindowType::Dock};
         },
         true},
    };
    // Matches the workspace client() gives each window; without a known current workspace the row
    // on workspace 2 would be listed too.
    server.root.current_desktop = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, so that one row's change does not carry over into the next.
        ClientWindow window = client(7);
        row.change(window);
        serve({window});
        EXPECT_EQ(listed_ids(), row.listed ? std::vector<WindowId>{7} : std::vector<WindowId>{});
    }
}

TEST_F(X11WindowListerTest, AnyWorkspaceCountsWhenTheCurrentOneIsUnknown)
{
    server.root.current_desktop.reset();
    ClientWindow window = client(7);
    // Workspace 3 would be left out if the current one were known to be another.
    window.desktop = 3;
    serve({window});
    EXPECT_EQ(listed_ids(), std::vector<WindowId>{7});
}

TEST_F(X11WindowListerTest, RectangleIsTheFrameAPersonSees)
{
    struct Row {
        const char *name;
        // Both in the order left, right, top, bottom. The frame's extents are added around the
        // client area and the shadow's are taken off it. For {2, 3, 24, 4}: x = 100 - 2 = 98, y =
        // 100 - 24 = 76, width = 400 + 2 + 3 = 405, height = 300 + 24 + 4 = 328. With both, x =
        // 100 - 1 + 10 = 109 and width = 400 + 2 - 20 = 382.
        std::optional<Extents> frame, shadow;
        QRect seen;
    };
    // The client area: (100, 100) to (500, 400).
    const std::vector<Row> rows = {
        {"undecorated", std::nullopt, std::nullopt, QRect(100, 100, 400, 300)},
        {"a title bar and borders", Extents{2, 3, 24, 4}, std::nullopt, QRect(98, 76, 405, 328)},
        {"a shadow drawn by the client", std::nullopt, Extents{10, 12, 8, 14}, QRect(110, 108, 378, 278)},
        {"both", Extents{1, 1, 1, 1}, Extents{10, 10, 10, 10}, QRect(109, 109, 382, 282)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ClientWindow window = client(7);
        window.frame_extents = row.frame;
        window.gtk_frame_extents = row.shadow;
        serve({window});
        const std::vector<RawWindow> listed = lister.list_windows();
        // Has to stop the test on a wrong size, because the lines below index the first element.
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].rect, row.seen);
        EXPECT_TRUE(listed[0].visible);
        EXPECT_EQ(listed[0].handle, 7u);
    }
}

TEST_F(X11WindowListerTest, TitleFromTheUtf8NameElseTheOldOne)
{
    struct Row {
        const char *name;
        // An absent value is a property the window does not have, QString() one that is there but
        // empty. Both lead on to the next source of the title.
        std::optional<QString> net_wm_name, wm_name;
        QString title;
    };
    const std::vector<Row> rows = {
        {"both", QStringLiteral("Café — notes"), QStringLiteral("Cafe"), QStringLiteral("Café — notes")},
        {"only the old name", std::nullopt, QStringLiteral("xlogo"), QStringLiteral("xlogo")},
        {"an empty UTF-8 name", QString(), QStringLiteral("xlogo"), QStringLiteral("xlogo")},
        {"none", std::nullopt, std::nullopt, QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ClientWindow window = client(7);
        window.net_wm_name = row.net_wm_name;
        window.wm_name = row.wm_name;
        serve({window});
        // at() throws on an empty list, so an unlisted window fails the test instead of reading
        // out of bounds.
        EXPECT_EQ(lister.list_windows().at(0).title, row.title);
    }
}

TEST_F(X11WindowListerTest, TopmostFirstFromEachSourceOfTheList)
{
    // Window 3 is on top, then 1, then 2; their frames are stacked so among
    // the root's children too.
    for (const WindowId id : {1u, 2u, 3u})
        server.windows[id] = client(id);
    // Holds clients, frames and 5000, which belongs to no window here. The frames come as 1002,
    // 1001, 1003 from the bottom, which gives 3, 1, 2 from the top.
    server.root.root_children = {2, 1002, 5000, 1, 1001, 3, 1003};
    const std::vector<WindowId> stacking = {2, 1, 3};

    // The stacking list is bottom to top.
    server.root.client_list_stacking = stacking;
    // Disagrees with the stacking list on purpose of the check: simply reversed it would give 3,
    // 2, 1, so the result shows that the stacking list is preferred.
    server.root.client_list = std::vector<WindowId>{1, 2, 3};
    EXPECT_EQ(listed_ids(), (std::vector<WindowId>{3, 1, 2}));

    // The plain list is in order of mapping: its windows take their frames'
    // places among the root's children.
    server.root.client_list_stacking.reset();
    EXPECT_EQ(listed_ids(), (std::vector<WindowId>{3, 1, 2}));

    // No window manager: the root's children themselves, bottom to top,
    // where only 1, 2 and 3 are clients that can be read.
    server.root.client_list.reset();
    server.root.root_children = {2, 1, 3};
    EXPECT_EQ(listed_ids(), (std::vector<WindowId>{3, 1, 2}));

    // An empty stacking list is an empty desktop, not a missing one.
    server.root.client_list_stacking = std::vector<WindowId>{};
    // The root's children still hold three readable windows, so a lister that fell back on an
    // empty list as it does on an absent one would fail here.
    EXPECT_TRUE(listed_ids().empty());
}

TEST_F(X11WindowListerTest, WithoutWindowManagerOnlyViewableManagedChildrenOfTheRootAreReadInFull)
{
    // Without a window manager every pet and pop-up is a child of the root
    // too; reading each in full would cost a dozen questions apiece.
    ClientWindow pet = client(4);
    pet.override_redirect = true;
    ClientWindow closed = client(5);
    closed.viewable = false;
    for (const ClientWindow &window : {client(1), pet, closed, client(2)})
        server.windows[window.id] = window;
    server.root.root_children = {1, 4, 5, 2};
    EXPECT_EQ(listed_ids(), (std::vector<WindowId>{2, 1}));
    // The pet and the closed window were dropped by viewable_managed before the full reading. The
    // ids are still bottom to top here; the list above is in reverse.
    EXPECT_EQ(server.read_in_full, (std::vector<WindowId>{1, 2}));
}

TEST_F(X11WindowListerTest, AWindowClosedWhileItIsReadIsLeftOutQuietly)
{
    serve({client(1), client(2), client(3)});
    // Window 2 stays in the stacking list and in the map, so the lister asks for it and gets a
    // reply with two windows for three ids.
    server.vanishing = {2};
    EXPECT_EQ(listed_ids(), (std::vector<WindowId>{3, 1}));
}

TEST_F(X11WindowListerTest, NoServerGivesAnEmptyListAndALostOneIsFoundAgain)
{
    serve({client(1)});
    server.up = false;
    EXPECT_TRUE(lister.list_windows().empty());
    // Nothing had been listed yet, so having no server takes nothing away and counts as no change.
    EXPECT_EQ(lister.change_count(), 0u);
    EXPECT_FALSE(lister.tells_every_change()) << "nothing tells without a server";

    server.up = true;
    EXPECT_EQ(listed_ids(), std::vector<WindowId>{1});
    // The attempts made while the server was down were refused and not counted.
    EXPECT_EQ(server.connections, 1);

    // The server goes away while the windows are read.
    server.drops_while_reading = true;
    EXPECT_TRUE(lister.list_windows().empty());
    EXPECT_EQ(lister.change_count(), 1u); // what was listed may be gone: look again

    // A new server on the same display: a new connection.
    server.drops_while_reading = false;
    server.up = true;
    // Without this the old connection would be alive again as soon as the server is up, and
    // nothing would call for a second one.
    ++server.generation;
    EXPECT_EQ(listed_ids(), std::vector<WindowId>{1});
    EXPECT_EQ(server.connections, 2);
}

TEST_F(X11WindowListerTest, ALostConnectionIsAChangeOnce)
{
    serve({client(1)});
    // Connects and lists a window first, so that there is something to lose.
    listed_ids();
    server.up = false;
    EXPECT_EQ(lister.change_count(), 1u);
    // The server is still down, but the same loss must not count again, or a caller would see a
    // change at every question.
    EXPECT_EQ(lister.change_count(), 1u);
}

TEST_F(X11WindowListerTest, CountsOnlyChangesOfWhatPetsCanSee)
{
    // Window 1 in frame 1001 is listed; 50 is a pet of this process; 60 is
    // a window nobody listed.
    ClientWindow own = client(50);
    own.pid = OWN_PID;
    serve({client(1), own});
    ASSERT_EQ(listed_ids(), std::vector<WindowId>{1});
    ASSERT_EQ(lister.change_count(), 0u);
    // Window 50 is watched though it is not listed. That is why its property change counts in the
    // table below while its moves do not: a new title, state or workspace may alter what is
    // listed.
    EXPECT_EQ(server.watched, (std::vector<WindowId>{1, 50})) << "every window read";
    EXPECT_TRUE(lister.tells_every_change());

    struct Row {
        const char *name;
        // Kind, window and the override-redirect flag. The flag alone separates the two Mapped
        // rows: 70 without it may be a new window to list, 71 with it is not.
        DesktopEvent event;
        bool change;
    };
    const std::vector<Row> rows = {
        {"the client lists or the workspace", {Kind::WindowListChanged, 0, false}, true},
        {"a listed window's frame moved", {Kind::Configured, 1001, false}, true},
        {"a listed window moved", {Kind::Configured, 1, false}, true},
        {"a listed window's frame unmapped", {Kind::Unmapped, 1001, false}, true},
        {"a listed window destroyed", {Kind::Destroyed, 1, false}, true},
        {"a new window mapped", {Kind::Mapped, 70, false}, true},
        {"a menu or a pet mapped", {Kind::Mapped, 71, true}, false},
        {"our own window moved", {Kind::Configured, 50, false}, false},
        {"our own window's frame moved", {Kind::Configured, 1050, false}, false},
        {"an unlisted window unmapped", {Kind::Unmapped, 60, false}, false},
        {"an unlisted window destroyed", {Kind::Destroyed, 60, false}, false},
        {"a read window's title, state or workspace", {Kind::PropertyChanged, 50, false}, true},
        {"the active window's state", {Kind::StateChanged, 1, false}, true},
        {"focus moved", {Kind::ActiveWindowChanged, 0, false}, false},
    };
    // A running baseline, since all rows share one lister. No listing happens between them, so
    // window 1 goes on counting as listed even after the rows that unmap and destroy it.
    std::uint64_t count = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.events = {row.event};
        const std::uint64_t now = lister.change_count();
        EXPECT_EQ(now, row.change ? count + 1 : count);
        count = now;
    }

    // Many changes between two questions move the count once.
    server.events = {{Kind::Configured, 1001, false}, {Kind::Configured, 1001, false}};
    // The count says that something changed since the last question, not how much: two moves of
    // frame 1001 raise it by one.
    EXPECT_EQ(lister.change_count(), count + 1);
}

TEST_F(X11WindowListerTest, WindowsNoLongerListedAreForgotten)
{
    serve({client(1)});
    listed_ids();
    serve({client(2)});
    listed_ids();

    server.events = {{Kind::Configured, 1001, false}};
    // Window 1 is still in the server's map, so it is its absence from the latest listing that
    // makes its frame's move count for nothing.
    EXPECT_EQ(lister.change_count(), 0u);
    server.events = {{Kind::Configured, 1002, false}};
    EXPECT_EQ(lister.change_count(), 1u);
}

TEST_F(X11WindowListerTest, ReportsTheActiveWindowWhenItIsFullscreenAndShown)
{
    // Begins at x = 1920, so an answer that assumed a screen at the origin would not match.
    const QRect screen(1920, 0, 1280, 1024);
    struct Row {
        const char *name;
        void (*change)(ClientWindow &);
        std::optional<WindowId> active;
        bool reported;
    };
    const std::vector<Row> rows = {
        {"fullscreen and active", [](ClientWindow &) {}, 1, true},
        {"not fullscreen", [](ClientWindow &w) { w.fullscreen = false; }, 1, false},
        {"fullscreen but minimized", [](ClientWindow &w) { w.hidden = true; }, 1, false},
        {"fullscreen but not viewable", [](ClientWindow &w) { w.viewable = false; }, 1, false},
        {"fullscreen, another window active", [](ClientWindow &) {}, 2, false},
        {"fullscreen, no window active", [](ClientWindow &) {}, std::nullopt, false},
        {"active, but closed before it was read", [](ClientWindow &) {}, 99, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FakeServer fresh;
        // Gives each row an untouched server in the same member object, which is the one the
        // factory below refers to.
        std::swap(server, fresh);
        ClientWindow film = client(1, screen);
        film.fullscreen = true;
        // Runs after fullscreen is set, so that the row "not fullscreen" can clear it again.
        row.change(film);
        serve({client(2), film});
        server.active = row.active;
        // A lister for each row: the fixture's would keep what it read of the active window, as no
        // event tells it that the server was replaced.
        X11WindowLister own_lister([this] { return std::make_unique<FakeConnection>(server); }, OWN_PID);
        EXPECT_EQ(own_lister.active_fullscreen_windows(),
                  row.reported ? std::vector<QRect>{screen} : std::vector<QRect>{});
    }
}

TEST_F(X11WindowListerTest, ReadsTheActiveWindowAgainOnlyWhenTheEventsSaySo)
{
    // Not fullscreen yet although it covers 1920 by 1080: the state decides, not the size, so the
    // first reading has to come back empty.
    ClientWindow film = client(1, QRect(0, 0, 1920, 1080));
    serve({client(2), film});
    server.active = 1;
    int told = 0;
    EXPECT_TRUE(lister.tell_active_changes([&told] { ++told; }));
    EXPECT_TRUE(lister.active_fullscreen_windows().empty());
    EXPECT_EQ(server.followed, 1u) << "its state changes are followed from the first reading";
    ASSERT_EQ(server.active_reads, 1);

    struct Row {
        const char *name;
        DesktopEvent event;
        // Also says whether the caller is told: both follow from the same events. Six rows are
        // true, which is the 6 checked after the loop.
        bool read_again;
    };
    const std::vector<Row> rows = {
        {"nothing happened", {Kind::Configured, 60, false}, false},
        {"the active window's state", {Kind::StateChanged, 1, false}, true},
        {"the active window retitled", {Kind::PropertyChanged, 1, false}, false},
        {"the active window's frame moved", {Kind::Configured, 1001, false}, true},
        {"the active window moved", {Kind::Configured, 1, false}, true},
        {"another window moved", {Kind::Configured, 1002, false}, false},
        {"another window mapped", {Kind::Mapped, 70, false}, false},
        {"the active window unmapped", {Kind::Unmapped, 1, false}, true},
        {"the workspace or the client lists", {Kind::WindowListChanged, 0, false}, true},
        {"another window activated", {Kind::ActiveWindowChanged, 0, false}, true},
    };
    int reads = server.active_reads;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int told_before = told;
        server.arrive(row.event);
        // Checked before the lister is asked anything, so the call can only have come from the
        // hearer as the event arrived.
        EXPECT_EQ(told, row.read_again ? told_before + 1 : told_before)
            << "told as the event arrives, or not at all";
        lister.active_fullscreen_windows();
        EXPECT_EQ(server.active_reads, row.read_again ? reads + 1 : reads);
        reads = server.active_reads;
    }
    // An empty function ends the telling; the event sent next is still queued and can still lead
    // to a new reading.
    lister.tell_active_changes({});
    server.arrive({Kind::ActiveWindowChanged, 0, false});
    EXPECT_EQ(told, 6) << "no longer told once the caller stopped it";
    // Uses up the event just queued. Left there, it would make the next call read the window again
    // and find it fullscreen too early.
    lister.active_fullscreen_windows();

    // The window goes fullscreen; the window manager says so in its state.
    server.windows[1].fullscreen = true;
    // The server already says fullscreen, but with no event in the queue the lister answers from
    // its last reading.
    EXPECT_TRUE(lister.active_fullscreen_windows().empty()) << "not read again before an event";
    server.events = {{Kind::StateChanged, 1, false}};
    EXPECT_EQ(lister.active_fullscreen_windows(), std::vector<QRect>{QRect(0, 0, 1920, 1080)});

    // Another window is activated: it is followed in its place.
    server.active = 2;
    server.events = {{Kind::ActiveWindowChanged, 0, false}};
    EXPECT_TRUE(lister.active_fullscreen_windows().empty());
    EXPECT_EQ(server.followed, 2u);
}

TEST_F(X11WindowListerTest, EventsReadForTheActiveWindowStillCountAsChanges)
{
    serve({client(1)});
    server.active = 1;
    bool told = false;
    lister.tell_active_changes([&told] { told = true; });
    listed_ids();
    ASSERT_EQ(lister.change_count(), 0u);
    server.events = {{Kind::Configured, 1001, false}};
    // Empties the event queue, so change_count below finds nothing left to take. It can reach 1
    // only if the lister noted the move while it was looking for news of the active window.
    lister.active_fullscreen_windows();
    EXPECT_EQ(lister.change_count(), 1u);

    // A lost server: nothing is fullscreen, and a new one is read afresh.
    ClientWindow film = client(1, QRect(0, 0, 1920, 1080));
    film.fullscreen = true;
    // Overwrites window 1 with the fullscreen one without any event, so the later answer has to
    // come from a new reading on the new connection.
    serve({film});
    server.up = false;
    EXPECT_TRUE(lister.active_fullscreen_windows().empty());
    // FakeConnection does not clear the hearer when it dies. Left in place, the old one would
    // receive the event below and hide a new connection that registered none.
    server.hearer = nullptr; // gone with the lost connection
    server.up = true;
    ++server.generation;
    EXPECT_EQ(lister.active_fullscreen_windows(), std::vector<QRect>{QRect(0, 0, 1920, 1080)});
    server.arrive({Kind::ActiveWindowChanged, 0, false});
    EXPECT_TRUE(told) << "the new connection's events tell too";
}

} // namespace
