// The program's own object on the session bus that a desktop shell's script
// pushes the window list to. It takes pushes only from the one sender it was
// told to trust, so another program on the bus cannot move the pets.
#pragma once

#include "pushed_window_lister.h"

#include <QDBusContext>
#include <QObject>

namespace platform {

inline constexpr char WINDOWS_OBJECT_PATH[] = "/io/github/pippaloo/Windows";
inline constexpr char WINDOWS_INTERFACE[] = "io.github.pippaloo.Windows";

class WindowListReceiver final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.pippaloo.Windows")

public:
    WindowListReceiver(PushedWindowLister &lister, QString trusted_sender)
        : lister_(lister), trusted_sender_(std::move(trusted_sender))
    {
    }

public slots:
    // No reply: the shell's script calls without waiting, and a reply it
    // never reads would only cost the bus a message.
    Q_SCRIPTABLE Q_NOREPLY void Update(const QString &windows);

private:
    PushedWindowLister &lister_;
    QString trusted_sender_;
};

} // namespace platform
