// Files the program ships for the desktops' shells (a KWin script, a GNOME
// Shell extension), found where its pictures are: beside the program after a
// build, or in its share folder once installed.
#pragma once

#include <QString>

namespace platform::wayland {

// The first existing path of `relative` under the packaged resource bases,
// or an empty string.
QString shipped_file(const QString &relative);

} // namespace platform::wayland
