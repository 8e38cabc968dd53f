// Starting the program when the user logs in: a registration the desktop
// session reads at login (an XDG autostart entry, a LaunchAgent, the Run key
// of the registry). The build picks the platform's own; tests install a fake
// with ScopedSeam<Autostart>.
#pragma once

#include "seams.h"

#include <QString>

namespace platform {

class Autostart {
public:
    virtual ~Autostart() = default;
    // Registers this program to start at login, replacing any registration
    // there was. Empty on success, otherwise why it failed.
    virtual QString enable() = 0;
    // Removes the registration; when there is none, that is success too.
    virtual QString disable() = 0;
    // The program the registration starts, or empty when there is none.
    virtual QString registered_program() const = 0;
};

inline Autostart &autostart()
{
    return get<Autostart>();
}

// Whether program names something the session can still start: an
// executable file, or a bare name found on the PATH.
bool program_exists(const QString &program);

// For the start of a program whose user asked to start at login: registers
// it again when the registration is missing or starts a program that is no
// longer there (moved, uninstalled, a build folder deleted). A registration
// that starts a program that still exists is left as it is. Empty on success
// or when nothing needed doing, otherwise why it failed.
QString refresh_autostart();

} // namespace platform
