// Standing, falling and staying inside the desktop. The horizontal bounds
// span every screen; the vertical rules use the screen under the pet's left
// edge.
#include "behavior_manager.h"

#include "catalogue/config.h"
#include "pet_host.h"
#include "platform/desktop_extent.h"
#include "platform/seams.h"

#include <algorithm>

namespace {

// Pets stand this far above a screen's lower edge, clear of a task bar.
constexpr int FLOOR_MARGIN = 50;
constexpr double BOUNCE_MIN_SPEED = 2.0;
constexpr double BOUNCE_KEPT = 0.5;

bool spans(const QRect &screen, int x)
{
    return screen.x() <= x && x < screen.x() + screen.width();
}

// The line a pet falls to. It takes the screen's height alone as a y of the
// virtual desktop, so it matches the screen only when its top is at 0.
int ground_line(const QRect &screen)
{
    return screen.height() - FLOOR_MARGIN;
}

// The lowest bottom the bounds allow, measured from the screen's own top.
int lowest_bottom(const QRect &screen)
{
    return screen.y() + screen.height() - FLOOR_MARGIN;
}

} // namespace

std::optional<QRect> BehaviorManager::screen_spanning(int x)
{
    const platform::Desktop &desktop = platform::desktop();
    for (int i = 0; i < desktop.screen_count(); ++i) {
        const QRect screen = desktop.screen_geometry(i);
        if (spans(screen, x))
            return screen;
    }
    return std::nullopt;
}

QRect BehaviorManager::home_screen(int x)
{
    return screen_spanning(x).value_or(platform::desktop().screen_geometry(0));
}

void BehaviorManager::update_screen_geometry()
{
    const platform::HorizontalExtent extent = platform::desktop_horizontal_extent();
    min_x = extent.min_x;
    max_x = extent.max_x;
}

bool BehaviorManager::is_on_ground() const
{
    const QRect geometry = pet.pet_geometry();
    if (environment.is_on_surface(geometry.x(), geometry.y(), geometry.height()))
        return true;
    const int bottom = geometry.y() + geometry.height();
    const platform::Desktop &desktop = platform::desktop();
    for (int i = 0; i < desktop.screen_count(); ++i) {
        const QRect screen = desktop.screen_geometry(i);
        if (spans(screen, geometry.x()) && bottom >= ground_line(screen))
            return true;
    }
    return false;
}

void BehaviorManager::apply_gravity()
{
    if (is_on_ground()) {
        pet.set_velocity_y(0.0);
        return;
    }
    const QRect geometry = pet.pet_geometry();
    double velocity = pet.velocity_y() + config::GRAVITY_STRENGTH;
    // Whole pixels only; the fraction stays in the speed for later ticks.
    int new_y = geometry.y() + int(velocity);

    // Over a gap between screens there is no line to land on.
    if (const std::optional<QRect> screen = screen_spanning(geometry.x())) {
        if (new_y + geometry.height() >= ground_line(*screen)) {
            new_y = ground_line(*screen) - geometry.height();
            velocity = config::BOUNCE_ENABLED && velocity > BOUNCE_MIN_SPEED ? -velocity * BOUNCE_KEPT : 0.0;
        }
    }
    pet.set_velocity_y(velocity);
    pet.move_pet(geometry.x(), new_y);
}

void BehaviorManager::check_screen_bounds()
{
    if (!config::DETECT_SCREEN_EDGES)
        return;
    const QRect geometry = pet.pet_geometry();
    int x = geometry.x();
    const int y = geometry.y();

    std::optional<int> corrected_x;
    if (x < min_x)
        corrected_x = min_x;
    else if (x + geometry.width() > max_x)
        corrected_x = max_x - geometry.width();
    if (corrected_x) {
        x = *corrected_x;
        pet.move_pet(x, y);
        // A walk that runs into the desktop's edge ends there.
        if (current_activity == QLatin1String("walk")) {
            target_x.reset();
            end_activity();
        }
    }

    const std::optional<QRect> screen = screen_spanning(x);
    if (!screen)
        return;
    if (y < screen->y())
        pet.move_pet(x, screen->y());
    else if (y + geometry.height() > lowest_bottom(*screen))
        pet.move_pet(x, lowest_bottom(*screen) - geometry.height());
}
