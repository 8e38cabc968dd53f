// A word the window list's source has for the user that outlives the line it
// printed at start: the settings dialog shows it, so a user who missed the
// line still learns why the pets stay on the ground (and what to do once).
#pragma once

#include <QString>

namespace platform {

// Empty while there is nothing to say.
QString window_source_notice();
void set_window_source_notice(const QString &notice);

} // namespace platform
