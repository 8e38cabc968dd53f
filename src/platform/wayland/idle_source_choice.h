// Which source tells how long the person has been away, decided from the
// session the program was started in. On X11 the server counts every
// input; a Wayland compositor alone sees the input to native windows, and
// only KWin and GNOME Shell tell it to others.
#pragma once

#include "window_source_choice.h"

namespace platform::wayland {

enum class IdleSource {
    X11ScreenSaver, // the MIT-SCREEN-SAVER extension of the X server
    KdeScreenSaver, // org.freedesktop.ScreenSaver on the session bus
    GnomeMutter,    // org.gnome.Mutter.IdleMonitor on the session bus
    None,           // never away
};

struct IdleSourceChoice {
    IdleSource source = IdleSource::None;
    QString reason;
};

IdleSourceChoice choose_idle_source(const Session &session);

} // namespace platform::wayland
