/*
 * Connects, writes the request and collects bytes until the reply is complete or the other side
 * closes, blocking the caller throughout. All the waits share one deadline.
 */
#include "local_socket_request.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <algorithm>

namespace platform::wayland {

std::optional<QByteArray> request_reply(const QString &socket_path, const QByteArray &request,
                                        const ReplyComplete &complete, int timeout_ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Clamped at 0, since Qt takes a negative timeout as waiting without limit.
    const auto remaining = [&] { return std::max(0, timeout_ms - int(elapsed.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(socket_path);
    if (!socket.waitForConnected(remaining()))
        return std::nullopt;
    socket.write(request);
    if (!socket.waitForBytesWritten(remaining()))
        return std::nullopt;
    QByteArray received;
    while (!complete(received)) {
        if (socket.state() != QLocalSocket::ConnectedState) {
            // Closed by the other side: all it sent has come.
            received += socket.readAll();
            // A close without a single byte counts as a failure, not as an empty reply.
            if (received.isEmpty())
                return std::nullopt;
            return received;
        }
        // The wait also fails when the other side closes; only a failure while still connected
        // gives up, and a close is handled on the next round.
        if (!socket.waitForReadyRead(remaining()) && socket.state() == QLocalSocket::ConnectedState)
            return std::nullopt;
        received += socket.readAll();
    }
    return received;
}

} // namespace platform::wayland
