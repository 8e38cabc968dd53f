// One request and its reply over a Unix socket of the desktop, on a fresh
// connection, within a deadline: the compositors answer in a millisecond or
// two, and the GUI thread must never wait long for one that hangs.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform::wayland {

// The reply is whole once `complete` says so of what has come, or when the
// other side closes the connection after sending it (Hyprland does).
using ReplyComplete = std::function<bool(const QByteArray &received)>;

// Nothing when the socket cannot be reached, or the reply is not whole in time.
std::optional<QByteArray> request_reply(const QString &socket_path, const QByteArray &request,
                                        const ReplyComplete &complete, int timeout_ms);

} // namespace platform::wayland
