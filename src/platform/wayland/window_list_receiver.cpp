#include "window_list_receiver.h"

#include <QDBusMessage>

namespace platform {

void WindowListReceiver::Update(const QString &windows)
{
    if (!calledFromDBus() || message().service() != trusted_sender_)
        return;
    // Counted in characters before the conversion, so a huge text costs no copy.
    if (windows.size() > MAX_PUSHED_BYTES)
        return;
    lister_.receive(windows.toUtf8());
}

} // namespace platform
