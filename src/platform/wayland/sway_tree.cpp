#include "sway_tree.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform::wayland {
namespace {

using nlohmann::json;

// Stacking bands of one output, from the top: a fullscreen window covers
// everything, floating windows float above the tiled ones.
enum Band { FULLSCREEN, FLOATING, TILED, BAND_COUNT };

int whole(const json &node, const char *key)
{
    const auto found = node.find(key);
    return found != node.end() && found->is_number() ? found->get<int>() : 0;
}

QRect rect_of(const json &node, const char *key)
{
    const auto found = node.find(key);
    if (found == node.end() || !found->is_object())
        return {};
    return {whole(*found, "x"), whole(*found, "y"), whole(*found, "width"), whole(*found, "height")};
}

const json &children(const json &node, const char *key)
{
    static const json none = json::array();
    const auto found = node.find(key);
    return found != node.end() && found->is_array() ? *found : none;
}

// Only views (windows of programs) carry a process id; split containers,
// workspaces and outputs do not.
bool is_view(const json &node)
{
    return node.contains("pid");
}

class TreeReader {
public:
    explicit TreeReader(std::uint32_t own_pid) : own_pid_(own_pid) {}

    void read(const json &node, bool floating)
    {
        if (!node.is_object())
            return;
        if (is_view(node)) {
            add_view(node, floating);
            return;
        }
        for (const json &child : children(node, "nodes"))
            read(child, floating);
        // sway draws its floating windows in this order: the last on top.
        const json &floating_nodes = children(node, "floating_nodes");
        for (auto child = floating_nodes.rbegin(); child != floating_nodes.rend(); ++child)
            read(*child, true);
    }

    SwayWindows windows() const
    {
        SwayWindows windows;
        for (const std::vector<RawWindow> &band : bands_)
            windows.shown.insert(windows.shown.end(), band.begin(), band.end());
        for (const RawWindow &window : bands_[FULLSCREEN])
            windows.fullscreen.push_back(window.rect);
        return windows;
    }

private:
    void add_view(const json &view, bool floating)
    {
        // sway's own word: off another workspace, behind a tab or a
        // fullscreen window, or in the scratchpad, a view is not visible.
        const auto visible = view.find("visible");
        if (visible == view.end() || !visible->is_boolean() || !visible->get<bool>())
            return;
        const auto pid = view.find("pid");
        if (pid->is_number_unsigned() && pid->get<std::uint64_t>() == own_pid_)
            return;
        const QRect content = rect_of(view, "rect");
        const int title_height = std::max(0, rect_of(view, "deco_rect").height());
        const QRect shown = content.adjusted(0, -title_height, 0, 0);
        if (shown.isEmpty())
            return;
        const auto name = view.find("name");
        RawWindow window;
        const auto id = view.find("id");
        window.handle =
            id != view.end() && id->is_number_unsigned() ? std::uintptr_t(id->get<std::uint64_t>()) : 0;
        window.visible = true;
        window.rect = shown;
        window.title =
            name != view.end() && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString();
        const Band band = whole(view, "fullscreen_mode") != 0 ? FULLSCREEN : floating ? FLOATING : TILED;
        bands_[band].push_back(window);
    }

    std::uint32_t own_pid_;
    std::vector<RawWindow> bands_[BAND_COUNT];
};

} // namespace

std::optional<SwayWindows> read_sway_tree(const QByteArray &tree, std::uint32_t own_pid)
{
    const json root = json::parse(tree.constData(), tree.constData() + tree.size(), nullptr, false);
    if (!root.is_object())
        return std::nullopt;
    TreeReader reader(own_pid);
    reader.read(root, false);
    return reader.windows();
}

} // namespace platform::wayland
