// Birds fly instead of falling: to a random point of their screen, to a
// perch on a window, or gliding down to what holds them, four pixels per axis
// and tick with a small bob. Where a flight ends on something that holds the
// bird (a perch exactly, a window's top edge, the ground) it takes the
// standing pose; in mid-air it hovers on its wings. A bird perched on a
// window takes off as soon as that window moves or goes away.
#include "behavior_manager.h"

#include "catalogue/sprite_manager.h"
#include "pet_host.h"
#include "platform/seams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using config::debug_line;

namespace {

constexpr int FLIGHT_STEP = 4;
constexpr int DEAD_ZONE = 5; // no step on an axis this close or closer
constexpr int ARRIVAL = 10;
constexpr int FLIGHT_TIME_LIMIT = 5000;
constexpr int BOB_PERIOD = 100; // milliseconds per half-wave of the bob

// Random targets: the upper band for 40 % of flights, the middle and lower for 30 % each.
constexpr double UPPER_BAND_SHARE = 0.4;
constexpr double MIDDLE_BAND_LIMIT = 0.7;
constexpr int TOP_MARGIN = 50;
constexpr int BOTTOM_MARGIN = 100;
constexpr int LEFT_MARGIN = 50;
constexpr int RIGHT_MARGIN = 100;

const QString FLY = QStringLiteral("fly");

} // namespace

void BehaviorManager::start_flying()
{
    if (!can_fly) {
        debug_line(QStringLiteral("Cannot fly: animal_type=%1, can_fly=false").arg(animal_type));
        return;
    }
    if (animal_type != QLatin1String("bird")) {
        debug_line(QStringLiteral("Only birds can fly, not %1").arg(animal_type));
        return;
    }
    const QRect screen = home_screen(geometry().x());
    // The screen's height alone, its top offset not added.
    const int height = screen.height();
    const double band = platform::random().fraction();
    int y = 0;
    if (band < UPPER_BAND_SHARE)
        y = draw_whole(TOP_MARGIN, height / 3);
    else if (band < MIDDLE_BAND_LIMIT)
        y = draw_whole(height / 3, 2 * height / 3);
    else
        y = draw_whole(2 * height / 3, height - BOTTOM_MARGIN);
    const int x = draw_whole(screen.x() + LEFT_MARGIN, screen.x() + screen.width() - RIGHT_MARGIN);
    begin_flight({x, y}, std::nullopt, false);
    debug_line(QStringLiteral("🐦 Bird taking flight! Target: (%1, %2)").arg(x).arg(y));
}

void BehaviorManager::fly_to_perch(const Perch &perch)
{
    if (!can_fly)
        return;
    const QPoint spot = perch_spot(perch);
    // A perch on no window is a mere point in the air, with nothing to land on.
    begin_flight(spot, perch.window, perch.window.has_value());
    const QString title = perch.window ? perch.window->title.left(30) : QStringLiteral("Unknown");
    debug_line(QStringLiteral("🐦 Bird flying to perch at (%1, %2) on: %3").arg(spot.x()).arg(spot.y()).arg(title));
}

void BehaviorManager::glide_to_a_hold()
{
    if (!can_fly)
        return;
    // Straight down onto the first line below the foot: a window's top edge
    // or the ground.
    const QRect bird = geometry();
    const int floor = ground_line();
    const std::optional<Surface> edge = first_window_edge_between(bird.bottom() + 1, floor - 1);
    QPoint spot(bird.x(), (edge ? edge->y : floor) - bird.height());
    std::optional<WindowInfo> window = edge ? edge->window : std::nullopt;
    // A perch nearer than that line wins, if the bird fits there: the
    // bounds would keep it from a corner beyond a screen's edge for ever.
    const auto distance = [&bird](const QPoint &to) {
        return std::hypot(double(to.x() - bird.x()), double(to.y() - bird.y()));
    };
    for (const Perch &perch : world().environment.perches) {
        const QPoint perch_at = perch_spot(perch);
        if (fits_on_a_screen(QRect(perch_at, bird.size())) && distance(perch_at) < distance(spot)) {
            spot = perch_at;
            window = perch.window;
        }
    }
    begin_flight(spot, window, true);
    debug_line(QStringLiteral("🐦 Bird gliding down to (%1, %2)").arg(spot.x()).arg(spot.y()));
}

void BehaviorManager::let_go()
{
    if (!can_fly)
        return;
    // Caught in flight, it does not fly on to where it was going.
    if (is_flying)
        stop_flying();
    if (!is_held())
        glide_to_a_hold();
}

bool BehaviorManager::fits_on_a_screen(const QRect &place) const
{
    const QRect screen = world().screen_nearest({place.center().x(), place.bottom()});
    return screen.contains(place.topLeft()) && place.right() <= screen.right() &&
           place.bottom() + 1 <= platform::ground_line(screen);
}

void BehaviorManager::begin_flight(QPoint target, const std::optional<WindowInfo> &perch, bool lands)
{
    target_x = target.x();
    target_y = target.y();
    is_flying = true;
    state = QStringLiteral("flying");
    flight_timer = 0;
    perch_window = perch;
    flight_lands = lands;
    perched_on.reset();
    rest_spot.reset();
    pet.sprite_manager().set_animation(FLY, true);
}

QPoint BehaviorManager::perch_spot(const Perch &perch) const
{
    // On a corner of a window the feet go on its top edge, the bird within
    // the window's width.
    if (perch.type != QLatin1String("corner") || !perch.window)
        return {perch.x, perch.y};
    const QRect bird = geometry();
    const int x = perch.side == QLatin1String("top-right") ? perch.window->x2 - bird.width() : perch.x;
    return {x, perch.y - bird.height()};
}

void BehaviorManager::take_off_if_the_perch_went()
{
    if (!perched_on)
        return;
    const WindowInfo *window = world().environment.find_window(perched_on->hwnd);
    const bool still_there =
        window && window->x == perched_on->x && window->y == perched_on->y && window->x2 == perched_on->x2;
    if (still_there)
        return;
    perched_on.reset();
    debug_line(QStringLiteral("🐦 The perch moved away: taking off"));
    start_flying();
}

void BehaviorManager::update_flying()
{
    if (!is_flying) {
        take_off_if_the_perch_went();
        return;
    }
    flight_timer += TICK_MS;
    if (!target_x || !target_y)
        return;

    const QRect geometry = this->geometry();
    int x = geometry.x();
    int y = geometry.y();
    const int dx = std::abs(x - *target_x);
    const int dy = std::abs(y - *target_y);
    const bool arrived = dx < ARRIVAL && dy < ARRIVAL;
    if (arrived || flight_timer > FLIGHT_TIME_LIMIT) {
        if (!arrived || !flight_lands) {
            stop_flying();
            return;
        }
        // Arrival leaves up to 9 pixels to go: the last hop puts the feet on
        // the line instead of above it or inside a title bar.
        const std::optional<WindowInfo> destination = perch_window;
        move_to(*target_x, *target_y);
        stop_flying(destination);
        return;
    }
    if (dx > DEAD_ZONE) {
        // In flight a bird faces the other way than on foot.
        const bool right = x < *target_x;
        x += right ? FLIGHT_STEP : -FLIGHT_STEP;
        pet.sprite_manager().set_flipped(right);
    }
    if (dy > DEAD_ZONE) {
        const int bob = (flight_timer / BOB_PERIOD) % 2 == 0 ? 1 : -1;
        y += (y < *target_y ? FLIGHT_STEP : -FLIGHT_STEP) + bob;
    }
    move_to(x, y);
}

void BehaviorManager::stop_flying(const std::optional<WindowInfo> &perch)
{
    is_flying = false;
    flight_timer = 0;
    target_x.reset();
    target_y.reset();
    perch_window.reset();
    flight_lands = false;
    perched_on = perch;
    // Nothing makes a bird fall; where nothing holds it, it stays on its wings.
    if (is_held()) {
        take_perch_pose();
        debug_line(QStringLiteral("🐦 Bird perched!"));
    } else {
        hover();
        debug_line(QStringLiteral("🐦 Bird hovering"));
    }
}

bool BehaviorManager::is_held() const
{
    return perched_on || is_on_ground() || rest_spot == geometry().topLeft();
}

void BehaviorManager::take_perch_pose()
{
    state = QStringLiteral("idle");
    current_activity.reset();
    rest_spot = geometry().topLeft();
    SpriteManager &sprite = pet.sprite_manager();
    const QString idle = QStringLiteral("idle");
    sprite.set_animation(idle, false);
    // Hold the last idle frame: a non-looping animation does not step past it.
    const auto record = sprite.loaded_animations.find(idle);
    if (record != sprite.loaded_animations.end() && record->second.type == AnimationRecord::Type::Frames)
        sprite.current_frame = std::max(0, record->second.frame_count - 1);
}

void BehaviorManager::hover()
{
    state = QStringLiteral("idle");
    current_activity.reset();
    pet.sprite_manager().set_animation(FLY, true);
}
