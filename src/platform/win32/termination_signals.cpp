// On Windows the console's close, logoff and shutdown events, and Ctrl+C,
// arrive on a thread of their own; the quit is posted to the GUI thread.
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace platform {
namespace {

BOOL WINAPI note_termination(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void quit_on_termination_signals()
{
    SetConsoleCtrlHandler(note_termination, TRUE);
}

} // namespace platform
