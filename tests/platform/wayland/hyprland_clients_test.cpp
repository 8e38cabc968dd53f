// Hyprland's j/monitors and j/clients replies as the windows a person sees,
// in the form Hyprland 0.41 writes them (trimmed): two monitors, one with a
// special workspace open.
#include "platform/wayland/hyprland_clients.h"

#include <gtest/gtest.h>

namespace {

using platform::wayland::hyprland_visible_windows;

// Feeds hand-written compositor replies to hyprland_visible_windows and checks which windows come
// back, in what order and with what handle and rectangle. MONITORS says which workspaces show,
// client() writes one entry of the client list, and titles() reduces a result to names so that an
// order can be compared in one line. The entries share a plain default, and a test changes one by
// appending keys that repeat earlier ones. The reply as a whole either parses or gives an empty
// optional, while a single bad entry only drops out. OWN_PID must differ from the pid 1234 that
// client() writes, or the default windows would be left out as this program's own.
constexpr std::uint32_t OWN_PID = 16000;

// The ids that show here are 1 and 4, the active workspaces, and -98, the special one open on the
// second monitor. The first monitor's special workspace has id 0 and an empty name, which stands
// for none open. A client on workspace 2 or 3 is therefore on a hidden one.
const QByteArray MONITORS = R"([
 {"id":0,"name":"DP-1","x":0,"y":0,"width":1920,"height":1080,"scale":1.00,
  "activeWorkspace":{"id":1,"name":"1"},"specialWorkspace":{"id":0,"name":""},"focused":true},
 {"id":1,"name":"HDMI-A-1","x":1920,"y":0,"width":1920,"height":1080,"scale":1.00,
  "activeWorkspace":{"id":4,"name":"4"},"specialWorkspace":{"id":-98,"name":"special:magic"},"focused":false}])";

// Writes one client as JSON. The extra text goes in last, just before the closing brace, and must
// begin with a comma; since the reader keeps the last of repeated keys, it overrides a default
// such as "hidden":false. The x position is made from the focus age, so windows can be told apart
// by their place: age 2 gives 100 * 2 + 10 = 210.
std::string client(const char *address, const char *title, int workspace, bool floating, int focus_age,
                   const char *extra = "")
{
    return std::string(R"({"address":")") + address + R"(","mapped":true,"hidden":false,"at":[)" +
           std::to_string(100 * focus_age + 10) + R"(,40],"size":[800,500],"workspace":{"id":)" +
           std::to_string(workspace) + R"(,"name":"w"},"floating":)" + (floating ? "true" : "false") +
           R"(,"monitor":0,"class":"foot","title":")" + title +
           R"(","pid":1234,"xwayland":false,"pinned":false,"fullscreen":0,"focusHistoryID":)" +
           std::to_string(focus_age) + extra + "}";
}

std::vector<std::string> titles(const std::vector<platform::RawWindow> &windows)
{
    std::vector<std::string> result;
    for (const platform::RawWindow &window : windows)
        result.push_back(window.title.toStdString());
    return result;
}

TEST(HyprlandClients, ListsTheShownWindowsInTheOrderTheyCoverEachOther)
{
    // The entries are deliberately not in the expected order, so returning them as listed would
    // fail. Each one that must drop out differs from the defaults in one respect: its workspace,
    // hidden, mapped or pid. The pinned window sits on workspace 3, which no monitor shows, and
    // has to be listed all the same.
    const std::string clients =
        "[" + client("0x55e0c6e75980", "tiled, focused last", 1, false, 0) + "," +
        client("0x55e0c6e75990", "floating, focused before", 1, true, 2) + "," +
        client("0x55e0c6e759a0", "floating, focused in between", 1, true, 1) + "," +
        client("0x55e0c6e759b0", "on the special workspace", -98, false, 5) + "," +
        client("0x55e0c6e759c0", "fullscreen on the other monitor", 4, false, 6, R"(,"fullscreen":2)") + "," +
        client("0x55e0c6e759d0", "on a hidden workspace", 2, false, 3) + "," +
        client("0x55e0c6e759e0", "pinned", 3, true, 7, R"(,"pinned":true)") + "," +
        client("0x55e0c6e759f0", "a hidden tab of a group", 1, false, 8, R"(,"hidden":true)") + "," +
        client("0x55e0c6e75a00", "not mapped yet", 1, false, 9, R"(,"mapped":false)") + "," +
        client("0x55e0c6e75a10", "this program's", 1, true, 4, R"(,"pid":16000)") + "," +
        client("0x55e0c6e75a20", "never focused", 1, true, -1) + "]";
    const auto windows = hyprland_visible_windows(MONITORS, QByteArray::fromStdString(clients), OWN_PID);
    ASSERT_TRUE(windows);
    // Layer comes before focus: the special workspace, then fullscreen, then floating, then tiled,
    // so the tiled window is last although its focus age is 0. Within the floating layer a smaller
    // age is nearer the top, giving 1, 2, 7. An age of -1 means never focused and goes below all
    // of those; sorted as a plain number it would wrongly come first.
    EXPECT_EQ(titles(*windows), (std::vector<std::string>{
                                    "on the special workspace",
                                    "fullscreen on the other monitor",
                                    "floating, focused in between",
                                    "floating, focused before",
                                    "pinned",
                                    "never focused",
                                    "tiled, focused last",
                                }));
    // Index 2 is the floating window with focus age 1, whose x is 100 * 1 + 10 = 110.
    const platform::RawWindow &first_floating = (*windows)[2];
    // The handle is the client's address read as a hexadecimal number.
    EXPECT_EQ(first_floating.handle, std::uintptr_t(0x55e0c6e759a0));
    EXPECT_EQ(first_floating.rect, QRect(110, 40, 800, 500));
    EXPECT_TRUE(first_floating.visible);
}

TEST(HyprlandClients, ReadsBothFormsOfFullscreen)
{
    // Before 0.42 Hyprland said true or false; since, the fullscreen mode.
    for (const char *fullscreen : {R"(,"fullscreen":true)", R"(,"fullscreen":1)"}) {
        // The tiled window has the newer focus, age 0 against 1. If the fullscreen value were not
        // understood, both would count as tiled and "tiled" would come first, so the order alone
        // shows whether each form was read.
        const std::string clients = "[" + client("0x1", "tiled", 1, false, 0) + "," +
                                    client("0x2", "fullscreen", 1, false, 1, fullscreen) + "]";
        const auto windows = hyprland_visible_windows(MONITORS, QByteArray::fromStdString(clients), OWN_PID);
        ASSERT_TRUE(windows);
        EXPECT_EQ(titles(*windows), (std::vector<std::string>{"fullscreen", "tiled"})) << fullscreen;
    }
}

TEST(HyprlandClients, ReadsNothingFromNonsenseAndSkipsBrokenClients)
{
    const QByteArray clients = "[" + QByteArray::fromStdString(client("0x1", "fine", 1, false, 0)) + "]";
    // Each pair spoils one of the two replies and leaves the other good: empty text, text that is
    // not JSON, and twice an object where an array belongs. Either one being unreadable must give
    // no list at all, which a caller can tell from a list with no windows.
    for (const auto &[monitors, list] : {std::pair<QByteArray, QByteArray>{"", clients},
                                         {MONITORS, "ok"},
                                         {R"({"id":0})", clients},
                                         {MONITORS, R"({"address":"0x1"})"}}) {
        EXPECT_FALSE(hyprland_visible_windows(monitors, list, OWN_PID))
            << monitors.left(20).toStdString() << " / " << list.toStdString();
    }
    // Only the last entry is a window. Before it come two values that are no objects, a position
    // with one number instead of two, and a "mapped" that is a string rather than true.
    const QByteArray odd = R"([3,"x",{"mapped":true,"workspace":{"id":1},"at":[1],"size":[10,10]},
      {"mapped":"yes","workspace":{"id":1},"at":[0,0],"size":[10,10]},
      {"address":"not hex","mapped":true,"workspace":{"id":1},"at":[5,6],"size":[7,8],"title":null}])";
    const auto windows = hyprland_visible_windows(MONITORS, odd, OWN_PID);
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->size(), 1u);
    // An address that is not hexadecimal gives handle 0, and neither that nor a null title costs
    // the window its place. The keys this entry lacks, such as hidden, floating and
    // focusHistoryID, do not drop it either.
    EXPECT_EQ((*windows)[0].handle, 0u);
    EXPECT_EQ((*windows)[0].rect, QRect(5, 6, 7, 8));
}

} // namespace
