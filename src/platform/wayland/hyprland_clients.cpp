/*
 * Parses the two JSON replies, keeps the clients that are on screen and sorts them by a rank built
 * from their flags and focus history. The monitors come first, as they tell which workspaces are
 * shown; each client is then checked against those sets. The small readers at the top turn a
 * missing or wrongly typed value into 0, false or nothing, so one odd client is skipped or ranked
 * by defaults while the rest of the list stands.
 */
#include "hyprland_clients.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

namespace platform::wayland {
namespace {

using nlohmann::json;

std::int64_t number(const json &node, const char *key)
{
    const auto found = node.find(key);
    return found != node.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

bool flag(const json &node, const char *key)
{
    const auto found = node.find(key);
    if (found == node.end())
        return false;
    // Older Hyprland says "fullscreen": true, newer gives the fullscreen mode, 0 for none.
    return found->is_boolean() ? found->get<bool>()
                               : found->is_number_integer() && found->get<std::int64_t>() != 0;
}

std::int64_t workspace_id(const json &node, const char *key)
{
    const auto found = node.find(key);
    return found != node.end() && found->is_object() ? number(*found, "id") : 0;
}

// "at": [x, y] and "size": [width, height]
std::optional<std::pair<int, int>> pair_of(const json &node, const char *key)
{
    const auto found = node.find(key);
    if (found == node.end() || !found->is_array() || found->size() != 2 || !(*found)[0].is_number_integer() ||
        !(*found)[1].is_number_integer())
        return std::nullopt;
    return std::pair((*found)[0].get<int>(), (*found)[1].get<int>());
}

// "0x55e0c6e75980"
std::uintptr_t handle_of(const std::string &address)
{
    QString digits = QString::fromStdString(address);
    if (digits.startsWith(QLatin1String("0x")))
        digits.remove(0, 2);
    // "0x1f" gives 31; text that is not hexadecimal or does not fit 64 bits gives 0, the same
    // handle as a client without an address.
    bool ok = false;
    const qulonglong handle = digits.toULongLong(&ok, 16);
    return ok ? std::uintptr_t(handle) : 0;
}

// Kept apart because the two sets do different work: both make a window count as shown, but only a
// special workspace also lifts it above the others.
struct ShownWorkspaces {
    std::set<std::int64_t> regular;
    std::set<std::int64_t> special; // shown over a monitor's regular workspace
};

std::optional<ShownWorkspaces> shown_workspaces(const json &monitors)
{
    if (!monitors.is_array())
        return std::nullopt;
    ShownWorkspaces shown;
    for (const json &monitor : monitors) {
        if (!monitor.is_object())
            continue;
        shown.regular.insert(workspace_id(monitor, "activeWorkspace"));
        // Special workspaces have negative ids; 0 means none is open.
        if (const std::int64_t special = workspace_id(monitor, "specialWorkspace"); special != 0)
            shown.special.insert(special);
    }
    return shown;
}

struct Candidate {
    std::tuple<bool, bool, bool, std::int64_t> rank; // sorts topmost first
    RawWindow window;
};

} // namespace

std::optional<std::vector<RawWindow>> hyprland_visible_windows(const QByteArray &monitors,
                                                               const QByteArray &clients, std::uint32_t own_pid)
{
    // With exceptions turned off, broken JSON gives a discarded value. That is not an array, so
    // the check below turns it into no result.
    const json monitor_list =
        json::parse(monitors.constData(), monitors.constData() + monitors.size(), nullptr, false);
    const json client_list =
        json::parse(clients.constData(), clients.constData() + clients.size(), nullptr, false);
    const std::optional<ShownWorkspaces> shown = shown_workspaces(monitor_list);
    if (!shown || !client_list.is_array())
        return std::nullopt;
    std::vector<Candidate> candidates;
    for (const json &client : client_list) {
        // A missing key reads as false: a client has to say that it is mapped, while one that does
        // not mention hidden is kept.
        if (!client.is_object() || !flag(client, "mapped") || flag(client, "hidden"))
            continue;
        // A negative pid becomes a huge 64-bit number here, so it cannot match the 32-bit own_pid.
        if (std::uint64_t(number(client, "pid")) == own_pid)
            continue;
        const std::int64_t workspace = workspace_id(client, "workspace");
        const bool special = shown->special.count(workspace) != 0;
        // A pinned window is kept even when its own workspace is not shown.
        if (!special && shown->regular.count(workspace) == 0 && !flag(client, "pinned"))
            continue;
        const auto at = pair_of(client, "at");
        const auto size = pair_of(client, "size");
        if (!at || !size)
            continue;
        const QRect rect(at->first, at->second, size->first, size->second);
        // Drops windows whose width or height is zero or negative.
        if (rect.isEmpty())
            continue;
        const auto title = client.find("title");
        const auto address = client.find("address");
        RawWindow window;
        window.handle =
            address != client.end() && address->is_string() ? handle_of(address->get<std::string>()) : 0;
        window.visible = true;
        window.rect = rect;
        window.title = title != client.end() && title->is_string()
                           ? QString::fromStdString(title->get<std::string>())
                           : QString();
        // Focus history counts up from the window focused last; a window
        // never focused has none and goes below the others.
        const std::int64_t focus_age = number(client, "focusHistoryID");
        // False sorts before true, hence the negations. On a regular workspace a tiled window
        // focused last ranks (true, true, true, 0), a floating one with focus age 5 ranks (true,
        // true, false, 5) and a fullscreen one with age 3 ranks (true, false, true, 3): the order
        // is fullscreen, floating, tiled. Focus age only decides between windows whose three flags
        // agree.
        candidates.push_back({{!special, !flag(client, "fullscreen"), !flag(client, "floating"),
                               focus_age < 0 ? std::numeric_limits<std::int64_t>::max() : focus_age},
                              window});
    }
    // Windows of equal rank, such as several never focused, keep the order of Hyprland's reply.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.rank < b.rank; });
    std::vector<RawWindow> windows;
    for (const Candidate &candidate : candidates)
        windows.push_back(candidate.window);
    return windows;
}

} // namespace platform::wayland
