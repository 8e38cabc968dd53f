// Ending the program when the system asks it to (logout, shutdown, kill,
// Ctrl+C in a terminal): the event loop ends normally, with status 0, so
// everything is saved on the way out.
#pragma once

namespace platform {

// Call once, after the application object exists.
void quit_on_termination_signals();

} // namespace platform
