#include "hyprland_window_lister.h"

#include "hyprland_clients.h"
#include "local_socket_request.h"

#include <QDir>
#include <QFileInfo>

namespace platform::wayland {
namespace {

// Hyprland answers within a frame or two; this bounds the wait of the GUI
// thread on one that hangs.
constexpr int REPLY_TIMEOUT_MS = 250;

const QString REQUEST_SOCKET = QStringLiteral(".socket.sock");
const QString EVENT_SOCKET = QStringLiteral(".socket2.sock");

// Hyprland closes the connection once it has written its reply.
bool whole_when_closed(const QByteArray &)
{
    return false;
}

} // namespace

HyprlandWindowLister::HyprlandWindowLister(const QString &folder, std::uint32_t own_pid)
    : request_socket_(QDir(folder).filePath(REQUEST_SOCKET)), own_pid_(own_pid),
      events_(QDir(folder).filePath(EVENT_SOCKET), QByteArray())
{
}

std::vector<RawWindow> HyprlandWindowLister::list_windows() const
{
    events_.open_if_closed();
    const std::optional<QByteArray> monitors =
        request_reply(request_socket_, "j/monitors", whole_when_closed, REPLY_TIMEOUT_MS);
    if (!monitors)
        return {};
    const std::optional<QByteArray> clients =
        request_reply(request_socket_, "j/clients", whole_when_closed, REPLY_TIMEOUT_MS);
    if (!clients)
        return {};
    return hyprland_visible_windows(*monitors, *clients, own_pid_).value_or(std::vector<RawWindow>());
}

QString hyprland_socket_folder(const QString &runtime_dir, const QString &signature)
{
    const QString current = QDir(runtime_dir).filePath(QStringLiteral("hypr/") + signature);
    if (!runtime_dir.isEmpty() && QFileInfo::exists(QDir(current).filePath(REQUEST_SOCKET)))
        return current;
    return QStringLiteral("/tmp/hypr/") + signature;
}

} // namespace platform::wayland
