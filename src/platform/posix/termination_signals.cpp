// SIGTERM, SIGINT and SIGHUP on POSIX systems. A signal handler may do almost
// nothing safely, so it only writes a byte into a pipe; the event loop reads
// it and quits from the GUI thread.
#include "platform/termination_signals.h"

#include "platform/output.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

int signal_pipe[2] = {-1, -1};

extern "C" void note_termination_signal(int)
{
    const char byte = 1;
    // Nothing to do if the pipe is full: a quit is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
}

} // namespace

void quit_on_termination_signals()
{
    if (signal_pipe[0] >= 0)
        return;
    if (::pipe(signal_pipe) != 0) {
        print_line("Could not watch for termination signals; the program ends without saving when killed");
        return;
    }
    for (const int end : signal_pipe)
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);

    auto *notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = note_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace platform
