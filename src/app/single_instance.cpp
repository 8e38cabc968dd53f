#include "single_instance.h"

#include "catalogue/cat_types.h"
#include "platform/output.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

namespace {

// A request is a few short lines: "open-pet" or "open-pet <type>", then "done".
const QByteArray OPEN_PET = "open-pet";
const QByteArray DONE = "done";
const QByteArray ACCEPTED = "ok\n";
constexpr int MAX_LINE = 128;
constexpr int MAX_PETS = 32;
constexpr int CONNECT_MS = 1000;
constexpr int REPLY_MS = 5000;
// A program that is starting right now gets this long to begin serving.
constexpr int STARTING_MS = 5000;

QString user_name()
{
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return user.isEmpty() ? QStringLiteral("user") : user;
}

QString display_name()
{
    const QString display = qEnvironmentVariable("DISPLAY", qEnvironmentVariable("WAYLAND_DISPLAY"));
    return display.isEmpty() ? QStringLiteral("desktop") : display;
}

QString safe_for_a_file_name(QString text)
{
    return text.replace(QRegularExpression("[^A-Za-z0-9._-]"), QStringLiteral("_"));
}

// The user's runtime folder, or empty where there is none to write in. A
// session started for one user that runs its programs as another (a
// compositor that refuses to run as root, say) leaves the first user's
// folder in the environment, where the second may make no file.
QString runtime_folder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() ? info.absoluteFilePath() : QString();
}

QString lock_problem(QLockFile::LockError error)
{
    return error == QLockFile::PermissionError ? QStringLiteral("no permission") : QStringLiteral("unknown error");
}

} // namespace

QString SingleInstance::default_socket_path()
{
    // The runtime folder belongs to the user alone; elsewhere the user's name
    // keeps two users of one machine apart.
    const QString runtime = runtime_folder();
    if (!runtime.isEmpty())
        return QDir(runtime).filePath("pippaloo-" + safe_for_a_file_name(display_name()));
    return QDir(QDir::tempPath())
        .filePath("pippaloo-" + safe_for_a_file_name(user_name()) + "-" + safe_for_a_file_name(display_name()));
}

SingleInstance::SingleInstance(const QString &socket_path)
    : socket_path_(socket_path), starting_(socket_path + ".lock")
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::hand_over(const QStringList &pet_types)
{
    // Two launches at the same moment take turns here; a lock whose owner
    // died is taken over by QLockFile.
    if (!starting_.tryLock(STARTING_MS)) {
        // Only a lock that is there and alive means another start.
        if (starting_.error() == QLockFile::LockFailedError)
            platform::print_line("Could not wait for another Pippaloo that is starting; starting anyway");
        else
            platform::print_line("Could not make the lock file " + socket_path_ + ".lock (" +
                                 lock_problem(starting_.error()) + "); starting anyway");
    }

    QLocalSocket running;
    running.connectToServer(socket_path_);
    if (!running.waitForConnected(CONNECT_MS))
        return false;
    QByteArray request;
    for (const QString &type : pet_types.isEmpty() ? QStringList{QString()} : pet_types)
        request += (type.isEmpty() ? OPEN_PET : OPEN_PET + " " + type.toUtf8()) + "\n";
    request += DONE + "\n";
    running.write(request);
    const bool accepted = running.waitForBytesWritten(REPLY_MS) && running.waitForReadyRead(REPLY_MS) &&
                          running.readAll() == ACCEPTED;
    if (!accepted)
        platform::print_line("The running Pippaloo did not answer; starting another one");
    return accepted;
}

bool SingleInstance::serve(std::function<void(const QString &)> open_pet)
{
    open_pet_ = std::move(open_pet);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nothing answered hand_over(), so a socket file left there is a dead
    // program's; it is ours to replace while we hold the lock.
    QLocalServer::removeServer(socket_path_);
    const bool listening = server_->listen(socket_path_);
    if (!listening)
        platform::print_line("Other launches cannot find this Pippaloo: " + server_->errorString());
    starting_.unlock();
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket *client = server_->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] { answer(client); });
        }
    });
    return listening;
}

void SingleInstance::answer(QLocalSocket *client)
{
    int asked = client->property("asked").toInt();
    while (client->canReadLine()) {
        const QByteArray line = client->readLine(MAX_LINE + 1).trimmed();
        if (line == DONE) {
            client->write(ACCEPTED);
            client->disconnectFromServer();
            return;
        }
        const bool opens = line == OPEN_PET || line.startsWith(OPEN_PET + " ");
        if (!opens || ++asked > MAX_PETS) {
            client->abort(); // not one of ours
            return;
        }
        const QString type = QString::fromUtf8(line.mid(OPEN_PET.size())).trimmed();
        if (type.isEmpty() || find_cat_type(type))
            open_pet_(type);
    }
    client->setProperty("asked", asked);
    if (client->bytesAvailable() > MAX_LINE)
        client->abort(); // a line longer than any request
}
