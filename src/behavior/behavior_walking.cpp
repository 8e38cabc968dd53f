// Walks: a wander to a random spot on the ground, a jump towards a window's
// edge, and the step that carries either (and the walk towards a toy) one
// tick further.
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
constexpr int JUMP_ALLOWANCE = 1500;
constexpr int JUMP_INSET = 20; // keeps the target off the surface's ends
constexpr int JUMP_MIN_SPAN = 21;
constexpr int CLIMB_STEP = 3; // pixels per tick towards a vertical target
constexpr int DEAD_ZONE = 5;  // no step on an axis this close or closer
constexpr int GROUND_ARRIVAL = 5;
constexpr int SURFACE_ARRIVAL = 10;

// Milliseconds a walk of this many pixels takes, as a whole number.
int walking_time(double distance)
{
    return int(distance / config::WALK_SPEED * BehaviorManager::TICK_MS);
}

} // namespace

void BehaviorManager::start_wandering()
{
    const QRect geometry = pet.pet_geometry();
    QRect target_screen = home_screen(geometry.x());
    const platform::Desktop &desktop = platform::desktop();
    if (desktop.screen_count() > 1 && platform::random().fraction() < OTHER_SCREEN_CHANCE)
        target_screen = desktop.screen_geometry(platform::random().between(0, desktop.screen_count() - 1));

    target_x = draw_whole(target_screen.x() + SCREEN_MARGIN,
                          target_screen.x() + target_screen.width() - SCREEN_MARGIN - geometry.width());
    const int walk_duration = walking_time(std::abs(*target_x - geometry.x())) + WANDER_ALLOWANCE;
    start_activity(QStringLiteral("walk"), walk_duration);
    debug_line(QStringLiteral("🚶 Starting to walk to x=%1 (duration: %2ms)").arg(*target_x).arg(walk_duration));
}

void BehaviorManager::jump_to_surface(const Surface &surface)
{
    if (surface.type == QLatin1String("ground"))
        return;
    const QRect geometry = pet.pet_geometry();
    target_x = surface.x +
               platform::random().between(JUMP_INSET, std::max(JUMP_MIN_SPAN, surface.width - 2 * JUMP_INSET));
    target_y = surface.y;
    const double distance = std::hypot(double(geometry.x() - *target_x), double(geometry.y() - *target_y));
    const int walk_duration = walking_time(distance) + JUMP_ALLOWANCE;
    start_activity(QStringLiteral("walk"), walk_duration);
    const QString title = surface.window ? surface.window->title.left(30) : QStringLiteral("surface");
    debug_line(QStringLiteral("🐱 Cat jumping to: %1").arg(title));
}

void BehaviorManager::update_walking_activity()
{
    if (!target_x)
        return;
    const QRect geometry = pet.pet_geometry();
    const int x = geometry.x();
    const int y = geometry.y();
    const int dx = std::abs(x - *target_x);
    SpriteManager &sprite = pet.sprite_manager();

    if (target_y) {
        const int dy = std::abs(y - *target_y);
        if (dx < SURFACE_ARRIVAL && dy < SURFACE_ARRIVAL) {
            pet.move_pet(*target_x, *target_y);
            target_x.reset();
            target_y.reset();
            end_activity();
            debug_line(QStringLiteral("✅ Reached surface!"));
            return;
        }
        int new_x = x;
        int new_y = y;
        if (dx > DEAD_ZONE) {
            const bool right = x < *target_x;
            new_x = right ? x + config::WALK_SPEED : x - config::WALK_SPEED;
            sprite.set_flipped(!right);
        }
        if (dy > DEAD_ZONE)
            new_y = y < *target_y ? y + CLIMB_STEP : y - CLIMB_STEP;
        pet.move_pet(new_x, new_y);
        show_walk_animation();
        return;
    }

    if (dx < GROUND_ARRIVAL) {
        target_x.reset();
        end_activity();
        return;
    }
    const bool right = x < *target_x;
    pet.move_pet(right ? x + config::WALK_SPEED : x - config::WALK_SPEED, y);
    sprite.set_flipped(!right);
    show_walk_animation();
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
    activity_duration = walking_time(std::abs(toy_center_x - pet.pet_geometry().x())) + WANDER_ALLOWANCE;
    debug_line(QStringLiteral("🎾 Pet attracted to toy! Moving towards it..."));
}
