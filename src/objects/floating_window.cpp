#include "floating_window.h"

#include "platform/seams.h"

#include <QWidget>

namespace objects {

void set_up_floating_window(QWidget &window)
{
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool;
    // macOS hands focus to every new tool window unless told otherwise, which
    // would steal the keyboard from the user's application at each spawn.
    if (platform::folders().os_name() == QLatin1String("Darwin")) {
        flags |= Qt::WindowDoesNotAcceptFocus;
        window.setAttribute(Qt::WA_ShowWithoutActivating);
    }
    window.setWindowFlags(flags);
    window.setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace objects
