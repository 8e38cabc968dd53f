#include "event_stream.h"

#include <QLocalSocket>
#include <utility>

namespace platform::wayland {

EventStream::EventStream(QString socket_path, QByteArray hello)
    : socket_path_(std::move(socket_path)), hello_(std::move(hello))
{
}

EventStream::~EventStream() = default;

void EventStream::open_if_closed()
{
    if (socket_ && socket_->state() != QLocalSocket::UnconnectedState)
        return;
    // A stream that never connected counts nothing: the socket's absence is
    // no news, and a count that moved at every try would make the pets
    // rescan at every tick.
    socket_ = std::make_unique<QLocalSocket>();
    QLocalSocket *socket = socket_.get();
    QObject::connect(socket, &QLocalSocket::connected, socket, [this, socket] {
        if (!hello_.isEmpty())
            socket->write(hello_);
    });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        socket->readAll();
        count_arrival();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this] { count_arrival(); });
    socket->connectToServer(socket_path_);
}

void EventStream::count_arrival()
{
    ++arrivals_;
    if (arrived_)
        arrived_();
}

} // namespace platform::wayland
