/*
 * Puts an object and a well-known name on the session bus for the shell's extension to push
 * windows to, and asks the shell about extensions with blocking calls. Pushes reach receiver_,
 * which is built on lister_, and the window queries are answered from lister_. start registers the
 * object, then the name; leave_bus takes both back, at aboutToQuit or on destruction, whichever
 * comes first.
 */
#include "gnome_shell_window_source.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

namespace platform {
namespace {

constexpr char SHELL_SERVICE[] = "org.gnome.Shell";
constexpr char SHELL_PATH[] = "/org/gnome/Shell";
constexpr char EXTENSIONS_INTERFACE[] = "org.gnome.Shell.Extensions";
// The shell answers at once; a shell that hangs must not hold up the pets' start.
constexpr int CALL_TIMEOUT_MS = 2000;

std::unique_ptr<QDBusInterface> extensions_interface()
{
    auto proxy = std::make_unique<QDBusInterface>(SHELL_SERVICE, SHELL_PATH, EXTENSIONS_INTERFACE,
                                                  QDBusConnection::sessionBus());
    proxy->setTimeout(CALL_TIMEOUT_MS);
    return proxy;
}

} // namespace

// lister_ is declared before receiver_, so it exists when the receiver is given it and outlives
// it.
GnomeShellWindowSource::GnomeShellWindowSource(std::int64_t own_pid, const QString &shell)
    : lister_(own_pid), receiver_(lister_, shell)
{
}

std::unique_ptr<GnomeShellWindowSource> GnomeShellWindowSource::start(std::int64_t own_pid, QString &why)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        why = QStringLiteral("no session bus");
        return nullptr;
    }
    // This yields the unique name of the shell's present connection, of the form :1.23, and the
    // receiver is built with it.
    const QDBusReply<QString> shell = bus.interface()->serviceOwner(SHELL_SERVICE);
    if (!shell.isValid()) {
        why = QStringLiteral("GNOME Shell is not on the session bus");
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique.
    std::unique_ptr<GnomeShellWindowSource> source(new GnomeShellWindowSource(own_pid, shell.value()));
    // The object first: the extension pushes the list as soon as the name shows.
    if (!bus.registerObject(WINDOWS_OBJECT_PATH, &source->receiver_, QDBusConnection::ExportScriptableSlots)) {
        why = QStringLiteral("the window list's object cannot be put on the bus");
        return nullptr;
    }
    // Set before the name is tried: if that fails, the destructor still takes the object off the
    // bus.
    source->on_bus_ = true;
    if (!bus.registerService(PROGRAM_NAME)) {
        why = QStringLiteral("another program holds the name %1 on the session bus").arg(PROGRAM_NAME);
        return nullptr;
    }
    // The event loop ends before static objects go: leave while the bus is there.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &source->receiver_,
                     [raw = source.get()] { raw->leave_bus(); });
    // Handing over the pointer leaves the object where it is, so raw and the registered receiver
    // stay valid.
    return source;
}

QVariantMap GnomeShellWindowSource::extension_info(const QString &uuid) const
{
    const QDBusReply<QVariantMap> info = extensions_interface()->call(QStringLiteral("GetExtensionInfo"), uuid);
    // A failed call and an unknown extension both come out as an empty map.
    return info.isValid() ? info.value() : QVariantMap();
}

QString GnomeShellWindowSource::shell_version() const
{
    return extensions_interface()->property("ShellVersion").toString();
}

bool GnomeShellWindowSource::enable_extension(const QString &uuid) const
{
    const QDBusReply<bool> enabled = extensions_interface()->call(QStringLiteral("EnableExtension"), uuid);
    return enabled.isValid() && enabled.value();
}

void GnomeShellWindowSource::leave_bus()
{
    // A normal exit comes here twice, from aboutToQuit and from the destructor; the second finds
    // nothing left to do.
    if (!on_bus_)
        return;
    on_bus_ = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The reverse of start: the name goes first, so it is never on offer without its object.
    bus.unregisterService(PROGRAM_NAME);
    bus.unregisterObject(WINDOWS_OBJECT_PATH);
}

GnomeShellWindowSource::~GnomeShellWindowSource()
{
    // Without an application the bus is gone too, and the name with it.
    if (QCoreApplication::instance())
        leave_bus();
}

} // namespace platform
