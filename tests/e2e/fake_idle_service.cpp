// A desktop's idle time service for the whole-program checks: owns KDE's
// screen saver name or Mutter's idle monitor on the session bus and
// answers its question with the milliseconds written in a file, read
// afresh at every question, so a scenario says when the person leaves and
// comes back.
//
//     pippaloo_fake_idle_service kde|gnome FILE
//
// Prints "ready" once the name is owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <cstdio>

namespace {

struct Desktop {
    const char *name;
    const char *service;
    const char *path;
    const char *interface;
    const char *method;
    bool sixty_four_bits;
};

const Desktop DESKTOPS[] = {
    {"kde", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
     "GetSessionIdleTime", false},
    {"gnome", "org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
     "GetIdletime", true},
};

class IdleService final : public QDBusVirtualObject {
public:
    IdleService(const Desktop &desktop, QString file) : desktop_(desktop), file_(std::move(file)) {}

    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"%2\"><arg type=\"%3\" direction=\"out\"/>"
                              "</method></interface>")
            .arg(desktop_.interface, desktop_.method, desktop_.sixty_four_bits ? "t" : "u");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QLatin1String(desktop_.interface) ||
            message.member() != QLatin1String(desktop_.method))
            return false;
        QFile file(file_);
        const quint64 idle_ms = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toULongLong() : 0;
        const QVariant value =
            desktop_.sixty_four_bits ? QVariant::fromValue(idle_ms) : QVariant::fromValue(quint32(idle_ms));
        connection.send(message.createReply(value));
        return true;
    }

private:
    const Desktop &desktop_;
    QString file_;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const Desktop *desktop = nullptr;
    for (const Desktop &candidate : DESKTOPS)
        if (arguments.size() == 3 && arguments[1] == QLatin1String(candidate.name))
            desktop = &candidate;
    if (!desktop) {
        std::fprintf(stderr, "usage: pippaloo_fake_idle_service kde|gnome FILE\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    IdleService service(*desktop, arguments[2]);
    if (!bus.registerVirtualObject(desktop->path, &service) || !bus.registerService(desktop->service)) {
        std::fprintf(stderr, "the session bus refused %s\n", desktop->service);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
