// sway's tree as the windows a person sees: trimmed from sway 1.7's GET_TREE
// replies on a headless 1920x1080 output (a tiled foot, floating foots, one on
// another workspace, one in the scratchpad).
#include "platform/wayland/sway_tree.h"

#include <gtest/gtest.h>

namespace {

using platform::wayland::read_sway_tree;

// Gives read_sway_tree whole trees as text and checks the windows it finds, topmost first, along
// with the rectangles of those that are fullscreen. The large TREE covers stacking, title bars and
// hidden workspaces; smaller trees, written in the tests, cover fullscreen and malformed input.
// Results pass through shown(), which turns them into values that gtest can compare and print.
// OWN_PID is the pid of the dialog in TREE, which must therefore be missing from the result.
constexpr std::uint32_t OWN_PID = 16000;

// Workspace 1 shows a tiled foot under three floating windows, raised in the
// order they are listed (a split container of two, then a lone one), and a
// dialog of this program; workspace 2 and the scratchpad are hidden.
const QByteArray TREE = R"({"id":1,"type":"root","name":"root","rect":{"x":0,"y":0,"width":1920,"height":1080},
 "nodes":[
  {"id":2147483646,"type":"output","name":"__i3","nodes":[
   {"id":2147483645,"type":"workspace","name":"__i3_scratch","nodes":[],"floating_nodes":[
    {"id":9,"type":"floating_con","name":"scratch","pid":15540,"app_id":"foot","visible":false,
     "rect":{"x":600,"y":300,"width":700,"height":500},"deco_rect":{"x":600,"y":275,"width":700,"height":25},
     "fullscreen_mode":0,"nodes":[],"floating_nodes":[]}]}]},
  {"id":3,"type":"output","name":"HEADLESS-1","rect":{"x":0,"y":0,"width":1920,"height":1080},"nodes":[
   {"id":4,"type":"workspace","name":"1","rect":{"x":0,"y":0,"width":1920,"height":1080},
    "nodes":[
     {"id":6,"type":"con","name":"tiled foot","pid":15537,"app_id":"foot","window":null,"shell":"xdg_shell",
      "visible":true,"fullscreen_mode":0,"border":"normal","current_border_width":2,
      "rect":{"x":0,"y":25,"width":1920,"height":1055},"deco_rect":{"x":0,"y":0,"width":1920,"height":25},
      "window_rect":{"x":2,"y":0,"width":1916,"height":1053},"nodes":[],"floating_nodes":[]}],
    "floating_nodes":[
     {"id":10,"type":"floating_con","name":null,"layout":"splith",
      "rect":{"x":100,"y":125,"width":800,"height":300},"deco_rect":{"x":100,"y":100,"width":800,"height":25},
      "nodes":[
       {"id":11,"type":"con","name":"left half","pid":15541,"visible":true,"fullscreen_mode":0,
        "rect":{"x":100,"y":125,"width":400,"height":300},"deco_rect":{"x":0,"y":0,"width":400,"height":25},
        "nodes":[],"floating_nodes":[]},
       {"id":12,"type":"con","name":"right half","pid":15542,"visible":true,"fullscreen_mode":0,
        "rect":{"x":500,"y":125,"width":400,"height":300},"deco_rect":{"x":400,"y":0,"width":400,"height":25},
        "nodes":[],"floating_nodes":[]}],
      "floating_nodes":[]},
     {"id":5,"type":"floating_con","name":"floating foot","pid":15533,"app_id":"e2e","window":null,
      "shell":"xdg_shell","visible":true,"fullscreen_mode":0,"border":"normal","current_border_width":2,
      "rect":{"x":608,"y":290,"width":704,"height":502},"deco_rect":{"x":608,"y":265,"width":704,"height":25},
      "window_rect":{"x":2,"y":0,"width":700,"height":500},"nodes":[],"floating_nodes":[]},
     {"id":13,"type":"floating_con","name":"Pippaloo Settings","pid":16000,"app_id":null,"window":4194310,
      "shell":"xwayland","visible":true,"fullscreen_mode":0,
      "rect":{"x":700,"y":400,"width":400,"height":300},"deco_rect":{"x":700,"y":375,"width":400,"height":25},
      "nodes":[],"floating_nodes":[]}]},
   {"id":7,"type":"workspace","name":"2","rect":{"x":0,"y":0,"width":1920,"height":1080},"nodes":[
     {"id":8,"type":"con","name":"elsewhere","pid":15539,"app_id":"other","visible":false,"fullscreen_mode":0,
      "rect":{"x":0,"y":25,"width":1920,"height":1055},"deco_rect":{"x":0,"y":0,"width":1920,"height":25},
      "nodes":[],"floating_nodes":[]}],"floating_nodes":[]}]}]})";

// The part of a window these tests compare. Whether it is visible is checked in shown() and not
// stored.
struct Shown {
    std::uintptr_t id;
    QString title;
    QRect rect;
};

// Copies the windows in their order and checks on the way that each is marked visible, so a test
// that compares the result need not do so again.
std::vector<Shown> shown(const std::vector<platform::RawWindow> &windows)
{
    std::vector<Shown> result;
    for (const platform::RawWindow &window : windows) {
        EXPECT_TRUE(window.visible);
        result.push_back({window.handle, window.title, window.rect});
    }
    return result;
}

// EXPECT_EQ on two vectors compares their elements with this. It stands in the same namespace as
// Shown so that the lookup by argument type finds it from inside the library.
bool operator==(const Shown &a, const Shown &b)
{
    return a.id == b.id && a.title == b.title && a.rect == b.rect;
}

// gtest finds this by its name and the argument's type and uses it in failure messages; without it
// a Shown would be printed as raw bytes.
void PrintTo(const Shown &window, std::ostream *out)
{
    *out << window.id << " " << window.title.toStdString() << " " << window.rect.x() << "," << window.rect.y()
         << " " << window.rect.width() << "x" << window.rect.height();
}

TEST(SwayTree, ListsTheShownWindowsTopmostFirstWithTheirTitleBars)
{
    // The tree lists floating windows from the first raised to the last, so they are read
    // backwards: 5 comes before the split container 10. The container has no pid and is not a
    // window itself, but its two halves are, and they keep their listed order. The dialog, raised
    // above them all, falls out by its pid.
    const auto windows = read_sway_tree(TREE, OWN_PID);
    ASSERT_TRUE(windows);
    // The floating windows over the tiled one, the last raised on top; this
    // program's dialog, the other workspace and the scratchpad left out.
    const std::vector<Shown> expected = {
        {5, "floating foot", QRect(608, 265, 704, 527)},
        {11, "left half", QRect(100, 100, 400, 325)},
        {12, "right half", QRect(500, 100, 400, 325)},
        {6, "tiled foot", QRect(0, 0, 1920, 1080)},
    };
    EXPECT_EQ(shown(windows->shown), expected);
    EXPECT_TRUE(windows->fullscreen.empty());
}

TEST(SwayTree, AFullscreenWindowIsAllThatShowsOfItsWorkspace)
{
    // sway 1.7 with the floating foot made fullscreen: it fills the output,
    // without a title bar, and sway calls the tiled one not visible.
    const QByteArray fullscreen = R"({"id":1,"type":"root","nodes":[{"id":3,"type":"output","nodes":[
     {"id":4,"type":"workspace","name":"1","nodes":[
      {"id":6,"type":"con","name":"tiled foot","pid":15537,"visible":false,"fullscreen_mode":0,
       "rect":{"x":0,"y":25,"width":1920,"height":1055},"deco_rect":{"x":0,"y":0,"width":1920,"height":25}}],
      "floating_nodes":[
      {"id":5,"type":"floating_con","name":"floating foot","pid":15533,"visible":true,"fullscreen_mode":1,
       "rect":{"x":0,"y":0,"width":1920,"height":1080},"deco_rect":{"x":0,"y":0,"width":0,"height":0}}]}]}]})";
    // The deco_rect has height 0 here, so nothing is added and the rectangle stays that of the
    // output.
    const auto windows = read_sway_tree(fullscreen, OWN_PID);
    ASSERT_TRUE(windows);
    EXPECT_EQ(shown(windows->shown), (std::vector<Shown>{{5, "floating foot", QRect(0, 0, 1920, 1080)}}));
    // A fullscreen window is reported in both lists: among the shown ones like any other window,
    // and again here by its rectangle alone.
    EXPECT_EQ(windows->fullscreen, (std::vector<QRect>{QRect(0, 0, 1920, 1080)}));
}

TEST(SwayTree, ReportsTheFullscreenWindowsThatShowOnTheirOutputs)
{
    // A view as sway writes it, on an output of its own.
    const auto view = [](int x, bool visible, int fullscreen_mode, int pid = 15533) {
        // The marker %1 stands in the text twice, and one arg call fills both, so the x position
        // is also the id: view(1920, true, 1) is window 1920 at x 1920. There is no deco_rect, and
        // a missing one adds no title bar.
        return QStringLiteral(
                   R"({"type":"output","nodes":[{"type":"workspace","nodes":[{"id":%1,"pid":%2,)"
                   R"("visible":%3,"fullscreen_mode":%4,"rect":{"x":%1,"y":0,"width":1920,"height":1080}}]}]})")
            .arg(x)
            .arg(pid)
            .arg(visible ? "true" : "false")
            .arg(fullscreen_mode);
    };
    // Puts the outputs under one root in the order given, which is also the order the fullscreen
    // rectangles are expected in.
    const auto tree = [](const QStringList &outputs) {
        return (R"({"type":"root","nodes":[)" + outputs.join(',') + "]}").toUtf8();
    };
    struct Row {
        const char *name;
        QStringList outputs;
        std::vector<QRect> fullscreen;
    };
    // Both fullscreen modes count, 1 on its own workspace and 2 over every output, but only for a
    // window that is visible: mode 1 with visible false is on a workspace not shown. This
    // program's own fullscreen window is left out here just as it is from the shown windows.
    const std::vector<Row> rows = {
        {"none fullscreen", {view(0, true, 0), view(1920, true, 0)}, {}},
        {"fullscreen on its workspace, on the second output",
         {view(0, true, 0), view(1920, true, 1)},
         {QRect(1920, 0, 1920, 1080)}},
        {"fullscreen over every output", {view(0, true, 2)}, {QRect(0, 0, 1920, 1080)}},
        {"fullscreen on a workspace not shown", {view(0, true, 0), view(1920, false, 1)}, {}},
        {"this program's own, fullscreen", {view(0, true, 1, OWN_PID)}, {}},
        {"one on each output",
         {view(0, true, 1), view(1920, true, 1)},
         {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}},
    };
    for (const Row &row : rows) {
        const auto windows = read_sway_tree(tree(row.outputs), OWN_PID);
        ASSERT_TRUE(windows) << row.name;
        EXPECT_EQ(windows->fullscreen, row.fullscreen) << row.name;
    }
}

TEST(SwayTree, ReadsNoTreeFromNonsenseAndSkipsWhatIsNotAWindow)
{
    // Empty text, text that is not JSON, an array where the root object belongs, and an object cut
    // short. Each gives an empty optional, which differs from a tree without windows.
    for (const char *broken : {"", "not json", "[1,2]", R"({"nodes":[)"}) {
        EXPECT_FALSE(read_sway_tree(broken, OWN_PID)) << broken;
    }
    // Members of the wrong kind, and views without a size, give no window
    // and stop nothing.
    const QByteArray odd = R"({"type":"root","nodes":[7,"x",null,{"nodes":{"not":"a list"}},
      {"id":20,"pid":1,"visible":"yes","rect":{"x":0,"y":0,"width":10,"height":10}},
      {"id":21,"pid":1,"visible":true,"rect":"wide"},
      {"id":22,"pid":1,"visible":true,"rect":{"x":0,"y":0,"width":0,"height":0}},
      {"id":-3,"pid":"one","visible":true,"name":42,"rect":{"x":5,"y":6,"width":7.9,"height":8}}]})";
    const auto windows = read_sway_tree(odd, OWN_PID);
    ASSERT_TRUE(windows);
    // What the last view gets wrong is replaced and not refused: the id -3 becomes handle 0, the
    // name 42 an empty title, and the width 7.9 is cut to 7. A pid that is no number does not
    // match OWN_PID, so the window stays.
    EXPECT_EQ(shown(windows->shown), (std::vector<Shown>{{0, "", QRect(5, 6, 7, 8)}}));
}

} // namespace
