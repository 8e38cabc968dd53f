#include "floating_window.h"

#include "platform/seams.h"

#include <QWidget>

namespace objects {

void set_up_floating_window(QWidget &window, platform::FloatingLayer layer)
{
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool;
    const QString os_name = platform::folders().os_name();
    if (os_name == QLatin1String("Darwin")) {
        // macOS hands focus to every new tool window unless told otherwise,
        // which would steal the keyboard from the user's application at each spawn.
        flags |= Qt::WindowDoesNotAcceptFocus;
        window.setAttribute(Qt::WA_ShowWithoutActivating);
    } else if (os_name == QLatin1String("Linux")) {
        // Unmanaged like the pets: no taskbar entry, no focus taken on a
        // click, every workspace, and no window-manager round trip for each
        // step of a thrown ball. The window system keeps them on top.
        flags |= Qt::X11BypassWindowManagerHint;
    }
    window.setWindowFlags(flags);
    window.setAttribute(Qt::WA_TranslucentBackground);
    platform::window_system().keep_floating(window, layer);
}

} // namespace objects
