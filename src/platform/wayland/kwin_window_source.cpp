#include "kwin_window_source.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>

namespace platform {
namespace {

constexpr char KWIN_SERVICE[] = "org.kde.KWin";
constexpr char SCRIPTING_PATH[] = "/Scripting";
constexpr char SCRIPTING_INTERFACE[] = "org.kde.kwin.Scripting";
constexpr char SCRIPT_INTERFACE[] = "org.kde.kwin.Script";
// KWin answers at once; a KWin that hangs must not hold up the pets' start.
constexpr int CALL_TIMEOUT_MS = 2000;

std::unique_ptr<QDBusInterface> kwin_interface(const QString &path, const char *interface)
{
    auto proxy = std::make_unique<QDBusInterface>(KWIN_SERVICE, path, interface, QDBusConnection::sessionBus());
    proxy->setTimeout(CALL_TIMEOUT_MS);
    return proxy;
}

// A loaded script is an object of its own: /Scripting/ScriptN on KWin 6,
// /N on KWin 5.27. Where neither runs it, Scripting's start runs every
// loaded script that is not running yet.
bool run_script(int id)
{
    for (const QString &path : {QStringLiteral("/Scripting/Script%1").arg(id), QStringLiteral("/%1").arg(id)}) {
        if (kwin_interface(path, SCRIPT_INTERFACE)->call(QStringLiteral("run")).type() ==
            QDBusMessage::ReplyMessage)
            return true;
    }
    return kwin_interface(SCRIPTING_PATH, SCRIPTING_INTERFACE)->call(QStringLiteral("start")).type() ==
           QDBusMessage::ReplyMessage;
}

} // namespace

KWinWindowSource::KWinWindowSource(std::int64_t own_pid, const QString &kwin)
    : lister_(own_pid), receiver_(lister_, kwin), script_(QDir::tempPath() + "/pippaloo-kwin-XXXXXX.js")
{
}

std::unique_ptr<KWinWindowSource> KWinWindowSource::start(const QString &script_path, std::int64_t own_pid,
                                                          QString &why)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        why = QStringLiteral("no session bus");
        return nullptr;
    }
    const QDBusReply<QString> kwin = bus.interface()->serviceOwner(KWIN_SERVICE);
    if (!kwin.isValid()) {
        why = QStringLiteral("KWin is not on the session bus");
        return nullptr;
    }
    QFile shipped(script_path);
    if (!shipped.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("the KWin script %1 cannot be read").arg(script_path);
        return nullptr;
    }
    const QString text = QString::fromUtf8(shipped.readAll()).replace(SERVICE_PLACEHOLDER, bus.baseService());

    std::unique_ptr<KWinWindowSource> source(new KWinWindowSource(own_pid, kwin.value()));
    if (!source->load(text, why))
        return nullptr;
    return source;
}

bool KWinWindowSource::load(const QString &script_text, QString &why)
{
    if (!script_.open() || script_.write(script_text.toUtf8()) < 0 || !script_.flush()) {
        why = QStringLiteral("the KWin script cannot be written to %1").arg(QDir::tempPath());
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // In place before the script runs: it pushes the first list at once.
    if (!bus.registerObject(WINDOWS_OBJECT_PATH, &receiver_, QDBusConnection::ExportScriptableSlots)) {
        why = QStringLiteral("the window list's object cannot be put on the bus");
        return false;
    }
    const auto scripting = kwin_interface(SCRIPTING_PATH, SCRIPTING_INTERFACE);
    const QDBusReply<bool> stale = scripting->call(QStringLiteral("isScriptLoaded"), QString(PLUGIN_NAME));
    if (stale.isValid() && stale.value())
        scripting->call(QStringLiteral("unloadScript"), QString(PLUGIN_NAME));
    const QDBusReply<int> id =
        scripting->call(QStringLiteral("loadScript"), script_.fileName(), QString(PLUGIN_NAME));
    if (!id.isValid() || id.value() < 0) {
        why = QStringLiteral("KWin did not load the script: %1").arg(id.error().message());
        bus.unregisterObject(WINDOWS_OBJECT_PATH);
        return false;
    }
    loaded_ = true;
    if (!run_script(id.value())) {
        why = QStringLiteral("KWin did not run the script");
        unload();
        return false;
    }
    // The event loop ends before static objects go: take the script out
    // while the bus still answers.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &receiver_,
                     [this] { unload(); });
    return true;
}

void KWinWindowSource::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    kwin_interface(SCRIPTING_PATH, SCRIPTING_INTERFACE)
        ->call(QStringLiteral("unloadScript"), QString(PLUGIN_NAME));
    QDBusConnection::sessionBus().unregisterObject(WINDOWS_OBJECT_PATH);
}

KWinWindowSource::~KWinWindowSource()
{
    // Without an application the bus is gone too; KWin drops the script with
    // the session, and a later run unloads the stale copy.
    if (QCoreApplication::instance())
        unload();
}

} // namespace platform
