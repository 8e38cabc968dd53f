/*
 * Hands the user's choice to the platform's start-up registration; each call there returns an
 * error text, and an empty one means success and prints nothing.
 */
#include "start_at_login.h"

#include "persistence/preferences.h"
#include "platform/autostart.h"
#include "platform/output.h"

namespace start_at_login {
namespace {

void report(const QString &error)
{
    if (!error.isEmpty())
        platform::print_line("Could not change \"Start when I log in\": " + error);
}

} // namespace

void apply(bool enabled)
{
    platform::Autostart &registration = platform::autostart();
    report(enabled ? registration.enable() : registration.disable());
}

void refresh()
{
    // A switch that was never stored counts as off.
    if (json_value::boolean(preferences::load_preferences(), PREFERENCE_KEY, false))
        report(platform::refresh_autostart());
}

} // namespace start_at_login
