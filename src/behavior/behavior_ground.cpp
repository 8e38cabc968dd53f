// Standing, falling and staying on the screens. A pet stands on one line at
// a time: the ground line of the screen under its foot, the top edge of a
// window it landed on (riding along when that window moves), or the floor of
// the bed it sleeps in. A pet outside every screen comes to rest on the
// nearest one.
#include "behavior_manager.h"

#include "catalogue/config.h"
#include "pet_host.h"

#include <algorithm>

namespace {

constexpr double BOUNCE_MIN_SPEED = 2.0;
constexpr double BOUNCE_KEPT = 0.5;

bool is_window_edge(const Surface &surface)
{
    return surface.window.has_value();
}

bool spans(const Surface &surface, int x)
{
    return surface.x <= x && x <= surface.x + surface.width;
}

} // namespace

std::optional<QRect> BehaviorManager::screen_spanning(int x) const
{
    for (const QRect &screen : world().screens) {
        if (screen.x() <= x && x < screen.x() + screen.width())
            return screen;
    }
    return std::nullopt;
}

QRect BehaviorManager::home_screen(int x) const
{
    const std::vector<QRect> &screens = world().screens;
    return screen_spanning(x).value_or(screens.empty() ? QRect() : screens.front());
}

void BehaviorManager::update_screen_geometry()
{
    const platform::HorizontalExtent extent = world().horizontal_extent();
    min_x = extent.min_x;
    max_x = extent.max_x;
}

QPoint BehaviorManager::foot() const
{
    const QRect body = geometry();
    return {body.x() + body.width() / 2, body.y() + body.height() - 1};
}

int BehaviorManager::ground_line() const
{
    return world().ground_line_under(foot());
}

std::optional<Surface> BehaviorManager::window_edge_under_foot() const
{
    const int bottom = geometry().bottom() + 1;
    const int x = foot().x();
    for (const Surface &surface : world().environment.surfaces) {
        if (is_window_edge(surface) && surface.y == bottom && spans(surface, x))
            return surface;
    }
    return std::nullopt;
}

std::optional<Surface> BehaviorManager::first_window_edge_between(int top, int bottom) const
{
    const int x = foot().x();
    const Surface *first = nullptr;
    for (const Surface &surface : world().environment.surfaces) {
        if (is_window_edge(surface) && spans(surface, x) && top <= surface.y && surface.y <= bottom &&
            (!first || surface.y < first->y))
            first = &surface;
    }
    if (!first)
        return std::nullopt;
    return *first;
}

bool BehaviorManager::is_on_ground() const
{
    const int bottom = geometry().bottom() + 1;
    if (bed_floor && current_activity == reactions.bed && bottom == *bed_floor)
        return true;
    return bottom >= ground_line() || window_edge_under_foot().has_value();
}

void BehaviorManager::ride_on_supporting_window()
{
    if (!standing_on)
        return;
    const WindowInfo *window = world().environment.find_window(standing_on->hwnd);
    if (!window) {
        standing_on.reset(); // closed, minimized or gone to another workspace: the pet falls
        return;
    }
    const QPoint moved(window->x - standing_on->x, window->y - standing_on->y);
    if (!moved.isNull()) {
        const QRect body = geometry();
        move_to(body.x() + moved.x(), body.y() + moved.y());
    }
    standing_on = *window;
}

void BehaviorManager::apply_gravity()
{
    ride_on_supporting_window();
    if (is_on_ground()) {
        pet.set_velocity_y(0.0);
        const std::optional<Surface> edge = window_edge_under_foot();
        standing_on = edge ? edge->window : std::nullopt;
        return;
    }
    standing_on.reset();
    // A leap carries the pet by itself.
    if (leap)
        return;

    const QRect body = geometry();
    double velocity = pet.velocity_y() + config::GRAVITY_STRENGTH;
    // Whole pixels only; the fraction stays in the speed for later ticks.
    int new_y = body.y() + int(velocity);
    const int old_bottom = body.bottom() + 1;
    const int new_bottom = new_y + body.height();

    // The first line the fall crosses holds the pet. A pet falling inside a
    // window crosses no line of it: it has no bottom edge to stand on.
    std::optional<int> landing;
    const int floor = ground_line();
    if (const std::optional<Surface> edge =
            first_window_edge_between(old_bottom, std::min(new_bottom, floor - 1))) {
        landing = edge->y;
        standing_on = edge->window;
    } else if (new_bottom >= floor) {
        landing = floor;
    }
    if (landing) {
        new_y = *landing - body.height();
        const bool on_the_floor = !standing_on;
        velocity =
            on_the_floor && config::BOUNCE_ENABLED && velocity > BOUNCE_MIN_SPEED ? -velocity * BOUNCE_KEPT : 0.0;
    }
    pet.set_velocity_y(velocity);
    move_to(body.x(), new_y);
}

void BehaviorManager::check_screen_bounds()
{
    if (!config::DETECT_SCREEN_EDGES)
        return;
    // Screens come and go while the program runs: the bounds follow.
    update_screen_geometry();
    const QRect body = geometry();
    int x = body.x();
    int y = body.y();

    std::optional<int> corrected_x;
    if (x < min_x)
        corrected_x = min_x;
    else if (x + body.width() > max_x)
        corrected_x = max_x - body.width();
    if (corrected_x) {
        x = *corrected_x;
        move_to(x, y);
        // A walk that runs into the desktop's edge ends there.
        if (current_activity == QLatin1String("walk")) {
            target_x.reset();
            end_activity();
        }
    }

    const QPoint feet(x + body.width() / 2, y + body.height() - 1);
    const QRect screen = world().screen_nearest(feet);
    if (screen.isNull())
        return;
    // Over a gap between screens, or beside all of them: onto the nearest. A
    // foot merely below its screen (walked over from a taller one) is only lifted.
    if (feet.x() < screen.left() || feet.x() > screen.right())
        x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - body.width()));
    const int lowest = platform::ground_line(screen) - body.height();
    y = std::clamp(y, screen.top(), std::max(screen.top(), lowest));
    if (QPoint(x, y) != geometry().topLeft())
        move_to(x, y);
}
