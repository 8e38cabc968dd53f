// Walks and leaps: a wander to a random spot on the ground, a leap onto a
// window's edge, and the step that carries either (and the walk towards a
// toy) one tick further.
#include "behavior_manager.h"

#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "pet_host.h"
#include "platform/seams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using config::debug_line;

namespace {

constexpr int SCREEN_MARGIN = 100; // wander targets keep this far from a screen's sides
constexpr double OTHER_SCREEN_CHANCE = 0.3;
constexpr int WANDER_ALLOWANCE = 1000; // milliseconds on top of the walking time
constexpr int JUMP_INSET = 20;         // keeps the landing foot off the surface's ends
constexpr int JUMP_MIN_SPAN = 21;
constexpr int GROUND_ARRIVAL = 5;
// A leap flies along an arc: about this many pixels a tick, never shorter or
// longer than these many ticks. Its middle rises above the straight line by
// a hop, a tenth of the way across and half of the way up, so that a leap
// upwards comes down onto its edge instead of arriving from below.
constexpr double LEAP_SPEED = 8.0;
constexpr int LEAP_MIN_TICKS = 6;
constexpr int LEAP_MAX_TICKS = 60;
constexpr double LEAP_HOP = 30.0;

double leap_arc(const QPoint &from, const QPoint &to)
{
    return LEAP_HOP + std::abs(to.x() - from.x()) / 10.0 + std::max(0, from.y() - to.y()) / 2.0;
}

// Milliseconds a walk of this many pixels takes, as a whole number.
int walking_time(double distance)
{
    return int(distance / config::WALK_SPEED * BehaviorManager::TICK_MS);
}

} // namespace

void BehaviorManager::start_wandering()
{
    const QRect geometry = this->geometry();
    QRect target_screen = home_screen(geometry.x());
    const std::vector<QRect> &screens = world().screens;
    if (screens.size() > 1 && platform::random().fraction() < OTHER_SCREEN_CHANCE)
        target_screen = platform::random().pick(screens);

    target_x = draw_whole(target_screen.x() + SCREEN_MARGIN,
                          target_screen.x() + target_screen.width() - SCREEN_MARGIN - geometry.width());
    target_y.reset(); // a wander stays on the ground; an old leap's height means nothing here
    const int walk_duration = walking_time(std::abs(*target_x - geometry.x())) + WANDER_ALLOWANCE;
    start_activity(QStringLiteral("walk"), walk_duration);
    debug_line(QStringLiteral("🚶 Starting to walk to x=%1 (duration: %2ms)").arg(*target_x).arg(walk_duration));
}

void BehaviorManager::jump_to_surface(const Surface &surface)
{
    if (surface.type == QLatin1String("ground"))
        return;
    const QRect geometry = this->geometry();
    // The foot lands somewhere on the edge, the bottom on its line.
    const int landing_foot =
        surface.x + platform::random().between(JUMP_INSET, std::max(JUMP_MIN_SPAN, surface.width - JUMP_INSET));
    target_x = landing_foot - geometry.width() / 2;
    target_y = surface.y - geometry.height();
    const double distance = std::hypot(double(*target_x - geometry.x()), double(*target_y - geometry.y()));
    const int ticks = std::clamp(int(std::ceil(distance / LEAP_SPEED)), LEAP_MIN_TICKS, LEAP_MAX_TICKS);
    start_activity(QStringLiteral("walk"), ticks * TICK_MS + WANDER_ALLOWANCE);
    const QPoint landing(*target_x, *target_y);
    leap = Leap{geometry.topLeft(), landing, ticks, 0, leap_arc(geometry.topLeft(), landing)};
    pet.sprite_manager().set_flipped(*target_x < geometry.x());
    if (animation_available(QStringLiteral("jump")))
        pet.sprite_manager().set_animation(QStringLiteral("jump"));
    const QString title = surface.window ? surface.window->title.left(30) : QStringLiteral("surface");
    debug_line(QStringLiteral("🐱 Cat jumping to: %1").arg(title));
}

void BehaviorManager::update_walking_activity()
{
    if (leap) {
        fly_along_leap();
        return;
    }
    if (!target_x)
        return;
    const QRect geometry = this->geometry();
    const int x = geometry.x();
    if (std::abs(x - *target_x) < GROUND_ARRIVAL) {
        target_x.reset();
        end_activity();
        return;
    }
    const bool right = x < *target_x;
    move_to(right ? x + config::WALK_SPEED : x - config::WALK_SPEED, geometry.y());
    pet.sprite_manager().set_flipped(!right);
    show_walk_animation();
}

void BehaviorManager::fly_along_leap()
{
    Leap &flight = *leap;
    ++flight.elapsed_ticks;
    if (flight.elapsed_ticks >= flight.ticks) {
        move_to(flight.to.x(), flight.to.y());
        target_x.reset();
        target_y.reset();
        end_activity(); // ends the leap too
        debug_line(QStringLiteral("✅ Reached surface!"));
        return;
    }
    const double t = double(flight.elapsed_ticks) / flight.ticks;
    const double x = flight.from.x() + (flight.to.x() - flight.from.x()) * t;
    const double y = flight.from.y() + (flight.to.y() - flight.from.y()) * t - flight.arc * 4 * t * (1 - t);
    move_to(int(std::lround(x)), int(std::lround(y)));
}

void BehaviorManager::show_walk_animation()
{
    SpriteManager &sprite = pet.sprite_manager();
    const QString walk = pet_type.walk_animation_name();
    if (sprite.current_animation != walk)
        sprite.set_animation(walk);
}

// The walk towards a toy is an ordinary walk in the state "walk"; its first
// step comes in the same tick, from the activity step.
void BehaviorManager::start_toy_walk(int toy_center_x)
{
    target_x = toy_center_x;
    state = QStringLiteral("walk");
    current_activity = QStringLiteral("walk");
    activity_timer = 0;
    activity_duration = walking_time(std::abs(toy_center_x - geometry().x())) + WANDER_ALLOWANCE;
    debug_line(QStringLiteral("🎾 Pet attracted to toy! Moving towards it..."));
}
