// A desktop's stream of events, read as it comes on the GUI thread's event
// loop: every arrival means the windows may have changed. What the events
// say is not needed, only that they came.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QLocalSocket;

namespace platform::wayland {

class EventStream {
public:
    // `hello` is sent once connected (sway's subscription; empty for none).
    EventStream(QString socket_path, QByteArray hello);
    ~EventStream();
    EventStream(const EventStream &) = delete;
    EventStream &operator=(const EventStream &) = delete;

    // Connects, without waiting, unless connected or connecting already.
    void open_if_closed();
    // Grows with every arrival, and once when the stream is lost.
    std::uint64_t arrivals() const { return arrivals_; }
    // Called at each growth of arrivals from now on; empty for none.
    void on_arrival(std::function<void()> arrived) { arrived_ = std::move(arrived); }

private:
    QString socket_path_;
    QByteArray hello_;
    std::unique_ptr<QLocalSocket> socket_;
    std::uint64_t arrivals_ = 0;
    std::function<void()> arrived_;

    void count_arrival();
};

} // namespace platform::wayland
