// One program per user and display. The first launch serves a local socket
// that only its user may open; a later launch (autostart plus a launcher
// click, say) hands its request for a pet over to it and ends, so two
// programs never write the same files.
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance {
public:
    // Where the socket of this user's program on this display lives.
    static QString default_socket_path();

    explicit SingleInstance(const QString &socket_path = default_socket_path());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when another program is running and has taken the request: one
    // pet per type, or one pet of its own choice for an empty list. Otherwise
    // this program is the one: it keeps others waiting until serve().
    bool hand_over(const QStringList &pet_types);

    // Answers later launches; `open_pet` runs for each pet they ask for,
    // with an empty type for "the usual one". Needs the event loop.
    bool serve(std::function<void(const QString &pet_type)> open_pet);

private:
    void answer(QLocalSocket *client);

    const QString socket_path_;
    QLockFile starting_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void(const QString &)> open_pet_;
};
