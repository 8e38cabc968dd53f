// The window list a desktop shell pushes comes from another process over the
// session bus: whatever it holds, it is read into windows a person sees, or
// refused as a whole, and it never grows without bound.
#include "platform/wayland/pushed_window_lister.h"

#include <gtest/gtest.h>

namespace {

// Builds window lists as JSON text and checks what parse_pushed_windows makes of them and how
// PushedWindowLister keeps the result between pushes. window_json writes one window and list_json
// wraps several, listed from the bottom up, while the parsed windows come out topmost first. A
// text that is no window list is refused whole, but an entry that is no usable window is only left
// out. The lister replaces its windows on a good push and keeps them on a refused one. OWN_PID
// differs from the pid 7 of the plain window, so a window counts as this program's only where a
// row says so.
constexpr std::int64_t OWN_PID = 4242;

// Writes a plain window that passes every check, with extra pasted in before the closing brace;
// extra has to begin with a comma and may repeat a key to replace its value. Each arg call fills
// the lowest marker still in the text, so extra goes in last and a percent sign in it is left
// alone.
QByteArray window_json(const QString &id, int y, const QString &extra = {})
{
    return QStringLiteral(R"({"id": "%1", "x": 10, "y": %2, "width": 300, "height": 200, "minimized": false,
                             "current_desktop": true, "pid": 7, "title": "t" %3})")
        .arg(id)
        .arg(y)
        .arg(extra)
        .toUtf8();
}

// The rest goes between the end of the windows array and the closing brace. It adds members beside
// "windows", such as the pointer, and has to begin with a comma.
QByteArray list_json(const QList<QByteArray> &windows, const QByteArray &rest = {})
{
    return "{\"windows\": [" + windows.join(',') + "]" + rest + "}";
}

TEST(PushedWindowList, KeepsOnlyTheWindowsAPersonSeesTopmostFirst)
{
    struct Row {
        const char *name;
        QByteArray extra;
        bool kept;
    };
    // Each row but the plain one changes a single member. A state that is null or of the wrong
    // type drops the window rather than being taken for a harmless default, because it is then
    // unknown whether a person sees it. Coordinates must be whole numbers in a sane range: 1.5 and
    // 1e12 are both refused. An id may be text or a number, but not empty or negative.
    const std::vector<Row> rows = {
        {"a plain window", "", true},
        {"minimized", R"(, "minimized": true)", false},
        {"on another desktop", R"(, "current_desktop": false)", false},
        {"of this program", R"(, "pid": 4242)", false},
        {"minimized state missing", R"(, "minimized": null)", false},
        {"desktop state of the wrong type", R"(, "current_desktop": "yes")", false},
        {"no width", R"(, "width": 0)", false},
        {"negative height", R"(, "height": -5)", false},
        {"fractional x", R"(, "x": 1.5)", false},
        {"x far off any screen", R"(, "x": 1e12)", false},
        {"y a string", R"(, "y": "10")", false},
        {"no id", R"(, "id": "")", false},
        {"a numeric id", R"(, "id": 17)", true},
        {"a negative numeric id", R"(, "id": -1)", false},
        {"fullscreen", R"(, "fullscreen": true)", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // JSON keeps the last of repeated keys: the row's value replaces the plain one.
        const std::optional<platform::PushedWindows> pushed =
            platform::parse_pushed_windows(list_json({window_json("a", 50, row.extra)}), OWN_PID);
        // The list itself is good even when its only window is not, so the result is an empty list
        // and not a refusal.
        ASSERT_TRUE(pushed);
        EXPECT_EQ(pushed->windows.size(), row.kept ? 1u : 0u);
    }

    // The bare 7 between the two windows is no object; it is skipped without disturbing the order
    // of its neighbours. The y values, 1 for the bottom window and 2 for the top one, show that
    // the order is reversed on reading.
    const std::optional<platform::PushedWindows> stack = platform::parse_pushed_windows(
        list_json({window_json("bottom", 1), "7", window_json("top", 2)}, R"(, "pointer": {"x": 5, "y": 6})"),
        OWN_PID);
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->windows.size(), 2u);
    EXPECT_EQ(stack->windows[0].rect, QRect(10, 2, 300, 200)) << "the last pushed is the topmost";
    EXPECT_EQ(stack->windows[1].rect, QRect(10, 1, 300, 200));
    EXPECT_TRUE(stack->windows[0].visible);
    EXPECT_EQ(stack->pointer, QPoint(5, 6));
}

TEST(PushedWindowList, ReportsTheActiveWindowWhenItIsFullscreen)
{
    struct Row {
        const char *name;
        QString extra;
        bool reported;
    };
    // Both flags must be true booleans, so 1 and "yes" do not count, and a flag not given counts
    // as false. A window that is dropped from the list, being minimized, on another desktop or
    // this program's own, is not reported whatever its flags say.
    const std::vector<Row> rows = {
        {"active and fullscreen", R"(, "fullscreen": true, "active": true)", true},
        {"fullscreen, another window active", R"(, "fullscreen": true, "active": false)", false},
        {"active, not fullscreen", R"(, "fullscreen": false, "active": true)", false},
        {"fullscreen, activity not said", R"(, "fullscreen": true)", false},
        {"flags of the wrong type", R"(, "fullscreen": 1, "active": "yes")", false},
        {"active and fullscreen, but minimized", R"(, "fullscreen": true, "active": true, "minimized": true)",
         false},
        {"active and fullscreen, but on another desktop",
         R"(, "fullscreen": true, "active": true, "current_desktop": false)", false},
        {"active and fullscreen, but this program's", R"(, "fullscreen": true, "active": true, "pid": 4242)",
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new lister for each row, so that no fullscreen window is carried over from the row
        // before.
        platform::PushedWindowLister lister(OWN_PID);
        ASSERT_TRUE(lister.receive(list_json({window_json("other", 5), window_json("film", 0, row.extra)})));
        EXPECT_EQ(lister.active_fullscreen_windows(),
                  row.reported ? std::vector<QRect>{QRect(10, 0, 300, 200)} : std::vector<QRect>{});
    }
}

TEST(PushedWindowList, RefusesTextsThatAreNoWindowList)
{
    // The two kinds of failure are text that does not parse and JSON of the wrong shape. The last
    // text would be a valid empty list but for its length: the spaces alone reach
    // MAX_PUSHED_BYTES, and the 15 bytes around them take it past the limit.
    const std::vector<QByteArray> refused = {
        "",
        "not json",
        "[]",
        "{}",
        R"({"windows": {}})",
        R"({"windows": "many"})",
        QByteArray(20000, '['),                                                 // deeper than any parser should go
        "{\"windows\": [" + QByteArray(platform::MAX_PUSHED_BYTES, ' ') + "]}", // too long to read
    };
    for (const QByteArray &text : refused) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_FALSE(platform::parse_pushed_windows(text, OWN_PID));
    }
}

TEST(PushedWindowList, IsBoundedAndKeepsHandlesAndTitlesInCheck)
{
    QList<QByteArray> many;
    // Each window's y is its index, so a window can be recognised by its rectangle. With ten too
    // many, the indexes run up to MAX_PUSHED_WINDOWS + 9, and that last one must be in front: the
    // excess is taken from the bottom of the stack.
    for (std::size_t index = 0; index < platform::MAX_PUSHED_WINDOWS + 10; ++index)
        many.append(window_json(QString::number(index), int(index)));
    const std::optional<platform::PushedWindows> pushed = platform::parse_pushed_windows(list_json(many), OWN_PID);
    ASSERT_TRUE(pushed);
    ASSERT_EQ(pushed->windows.size(), platform::MAX_PUSHED_WINDOWS);
    EXPECT_EQ(pushed->windows.front().rect.y(), int(platform::MAX_PUSHED_WINDOWS + 9)) << "the topmost are kept";

    const QString long_title = QString(1000, QLatin1Char('x'));
    // Parses a fresh list on each call and returns its one window. Two calls share no lister, so
    // equal handles for equal ids show that the handle comes from the id and not from a counter or
    // a place in the list. The long title replaces the plain "t".
    const auto read = [&](const QString &id) {
        return platform::parse_pushed_windows(
                   list_json({window_json(id, 0, QStringLiteral(R"(, "title": "%1")").arg(long_title))}), OWN_PID)
            ->windows.at(0);
    };
    EXPECT_EQ(read("a").handle, read("a").handle) << "a window keeps its handle from one push to the next";
    EXPECT_NE(read("a").handle, read("b").handle);
    EXPECT_NE(read("a").handle, 0u);
    // The 1000 characters are cut down to the limit; a title that is too long does not cost the
    // window its place.
    EXPECT_EQ(read("a").title.size(), platform::MAX_PUSHED_TITLE);
}

TEST(PushedWindowLister, CountsOnlyPushesThatChangeTheWindowsAndKeepsTheLastGoodList)
{
    // The steps below build on each other through this one lister, so their order matters: each
    // count and serial is compared with the one the push before left behind.
    platform::PushedWindowLister lister(OWN_PID);
    // True before any push has come, so being able to list does not depend on already having a
    // list.
    EXPECT_TRUE(lister.can_list_windows());
    EXPECT_TRUE(lister.receive(list_json({window_json("a", 100)})));
    EXPECT_EQ(lister.change_count(), 1u);

    EXPECT_FALSE(lister.pointer()) << "no push has said where the pointer is";
    // receive returns whether the push could be read, not whether it changed anything: here it is
    // true while the change count stays at 1.
    EXPECT_TRUE(lister.receive(list_json({window_json("a", 100)}, R"(, "pointer": {"x": 1, "y": 2})")));
    EXPECT_EQ(lister.change_count(), 1u) << "the pointer moved, not a window";
    ASSERT_TRUE(lister.pointer());
    EXPECT_EQ(lister.pointer()->position, QPoint(1, 2));
    // The serial marks one report of the pointer. Only whether it differs is checked, not by how
    // much, so a caller may compare serials but should not count with them.
    const std::uint64_t first_report = lister.pointer()->serial;

    // A push for a window's sake repeats where the pointer is: no new report.
    EXPECT_TRUE(lister.receive(list_json({window_json("a", 100)}, R"(, "pointer": {"x": 1, "y": 2})")));
    EXPECT_EQ(lister.pointer()->serial, first_report);
    EXPECT_TRUE(lister.receive(list_json({window_json("a", 100)}, R"(, "pointer": {"x": 3, "y": 2})")));
    EXPECT_EQ(lister.pointer()->position, QPoint(3, 2));
    EXPECT_NE(lister.pointer()->serial, first_report);

    // The array is never closed, so the text does not parse. The refusal has to leave the count as
    // well as the list as they were.
    EXPECT_FALSE(lister.receive("{\"windows\": ["));
    EXPECT_EQ(lister.change_count(), 1u);
    ASSERT_EQ(lister.list_windows().size(), 1u) << "a broken push drops no window";

    EXPECT_TRUE(lister.receive(list_json({window_json("a", 120)})));
    EXPECT_EQ(lister.change_count(), 2u);
    EXPECT_EQ(lister.list_windows().at(0).rect.y(), 120);
    // An empty list is a good push and means that no window shows. It clears the list and counts
    // as a change, unlike the broken push above, which does neither.
    EXPECT_TRUE(lister.receive(list_json({})));
    EXPECT_EQ(lister.change_count(), 3u);
    EXPECT_TRUE(lister.list_windows().empty());
}

TEST(PushedWindowLister, TellsOfPushesThatChangeTheActiveFullscreenWindowOnly)
{
    platform::PushedWindowLister lister(OWN_PID);
    // Counts the calls of the callback. It is compared right after each push, so the callback has
    // to run before receive returns.
    int told = 0;
    EXPECT_TRUE(lister.tell_active_changes([&told] { ++told; }));
    const QByteArray film = window_json("film", 0, R"(, "fullscreen": true, "active": true)");
    const QByteArray moved = window_json("film", 40, R"(, "fullscreen": true, "active": true)");
    const QByteArray windowed = window_json("film", 0, R"(, "fullscreen": false, "active": true)");
    struct Row {
        const char *name;
        QByteArray push;
        int told;
    };
    // The numbers are running totals, since the lister and the counter live through all the rows:
    // a row that repeats the total above it expects no call. The first push expects none, as there
    // was no active fullscreen window before it either. A move from y 0 to y 40 counts as a
    // change, because the rectangle reported is a different one.
    const std::vector<Row> rows = {
        {"a window, not fullscreen", list_json({windowed}), 0},
        {"it goes fullscreen", list_json({film}), 1},
        {"the same again, the pointer moved", list_json({film}, R"(, "pointer": {"x": 1, "y": 2})"), 1},
        {"another window opens behind it", list_json({film, window_json("other", 5)}), 1},
        {"it moves", list_json({moved}), 2},
        {"a broken push", "{\"windows\": [", 2},
        {"it leaves fullscreen", list_json({windowed}), 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        lister.receive(row.push);
        EXPECT_EQ(told, row.told);
    }
    // An empty function takes the callback away. The push after it goes from windowed to
    // fullscreen, which would have made the total 4.
    lister.tell_active_changes({});
    lister.receive(list_json({film}));
    EXPECT_EQ(told, 3) << "no longer told once the caller stopped it";
}

} // namespace
