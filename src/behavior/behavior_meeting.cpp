// Meetings with other pets, as their planner arranges them: a pet free to
// meet walks to its place beside its partner, if it walks at all, then turns
// to it and shows its kind's friendly animation until the meeting's time is
// up. Carried off the surface it met on (held up, fallen, leapt), it leaves.
#include "behavior_manager.h"

#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "pet_host.h"

#include <algorithm>
#include <cstdlib>

using config::debug_line;

namespace {

const QString WALK = QStringLiteral("walk");
// A hovering bird sees a resting one this many pixels to either side.
constexpr int BIRD_COMPANY_SIGHT = 600;

} // namespace

Footing BehaviorManager::footing() const
{
    if (leap || is_flying)
        return {};
    if (const std::optional<Surface> edge = window_edge_under_foot())
        return {Footing::Kind::WindowTop, edge->window->hwnd, edge->y, edge->x, edge->x + edge->width - 1};
    // A pet in a bed or in the air stands on no ground.
    const int bottom = geometry().bottom() + 1;
    if (bottom != ground_line())
        return {};
    const QRect screen = world().screen_nearest(foot());
    return {Footing::Kind::Ground, 0, bottom, screen.left(), screen.right()};
}

bool BehaviorManager::free_to_meet() const
{
    const bool resting = current_activity && meeting::is_rest(*current_activity);
    // A walk to a toy is the state "walk"; a wander may be broken off.
    // While the person is away the pet naps, or is on its way to its nap.
    return !meeting && !resting && !leap && !is_flying && state != QLatin1String("walk") && !person_away;
}

bool BehaviorManager::meet(const MeetingRole &role)
{
    if (!free_to_meet() || !footing().same_holder(role.footing))
        return false;
    // What it was doing (a pose, a wander) gives way.
    target_x.reset();
    target_y.reset();
    meeting = role;
    state = QStringLiteral("activity");
    activity_timer = 0;
    activity_duration = role.duration_ms;
    const QRect geometry = this->geometry();
    const QString pose = meeting::friendly_animation(pet_type, role.kind);
    debug_line(QStringLiteral("🤝 Meeting pet %1: faces %2 at x=%3, shows %4")
                   .arg(role.partner_id)
                   .arg(role.partner_on_left ? QStringLiteral("left") : QStringLiteral("right"))
                   .arg(role.walk_to_x.value_or(geometry.x()))
                   .arg(pose));
    if (!role.walk_to_x) {
        take_meeting_pose();
        return true;
    }
    target_x = role.walk_to_x;
    current_activity = WALK;
    pet.sprite_manager().set_flipped(*target_x < geometry.x());
    show_walk_animation();
    return true;
}

void BehaviorManager::leave_meeting()
{
    if (!meeting)
        return;
    target_x.reset();
    end_activity();
}

void BehaviorManager::step_meeting()
{
    if (!footing().same_holder(meeting->footing)) {
        debug_line(QStringLiteral("🤝 Carried away from the meeting"));
        leave_meeting();
        return;
    }
    if (!target_x)
        return;
    const QRect geometry = this->geometry();
    const int to_go = *target_x - geometry.x();
    const int step = std::min(std::abs(to_go), meeting->step);
    move_to(geometry.x() + (to_go < 0 ? -step : step), geometry.y());
    pet.sprite_manager().set_flipped(to_go < 0);
    if (step == std::abs(to_go)) {
        target_x.reset();
        take_meeting_pose();
    }
}

void BehaviorManager::take_meeting_pose()
{
    current_activity = meeting::friendly_animation(pet_type, meeting->kind);
    SpriteManager &sprite = pet.sprite_manager();
    // Birds squawk and perch drawn facing left (art/birds); the others face right.
    const bool drawn_facing_left = pet_type.is_bird();
    sprite.set_flipped(meeting->partner_on_left != drawn_facing_left);
    sprite.set_animation(*current_activity, true);
}

bool BehaviorManager::land_beside_a_bird()
{
    if (!can_fly)
        return false;
    const QRect bird = geometry();
    const auto middle = [](const QRect &rect) { return rect.x() + rect.width() / 2; };
    const auto distance = [&bird, &middle](const PetPlace &other) {
        return std::abs(middle(other.geometry) - middle(bird));
    };
    const PetPlace *nearest = nullptr;
    for (const PetPlace &other : world().pets) {
        const bool resting = other.pet != &pet && other.animal_type == QLatin1String("bird") && other.free &&
                             other.footing.kind != Footing::Kind::None;
        if (resting && distance(other) <= BIRD_COMPANY_SIGHT && (!nearest || distance(other) < distance(*nearest)))
            nearest = &other;
    }
    if (!nearest)
        return false;
    // On the side it comes from, as close as two birds stand in a meeting.
    const Footing &footing = nearest->footing;
    const int apart = meeting::side_by_side(bird.width(), nearest->geometry.width());
    const int side = middle(bird) < middle(nearest->geometry) ? -1 : 1;
    int x = middle(nearest->geometry) + side * apart - bird.width() / 2;
    if (x < footing.left || x + bird.width() > footing.right + 1)
        x = middle(nearest->geometry) - side * apart - bird.width() / 2;
    if (x < footing.left || x + bird.width() > footing.right + 1)
        return false;
    std::optional<WindowInfo> window;
    if (footing.kind == Footing::Kind::WindowTop) {
        const WindowInfo *found = world().environment.find_window(footing.window);
        if (!found)
            return false;
        window = *found;
    }
    begin_flight({x, footing.line - bird.height()}, window, true);
    debug_line(
        QStringLiteral("🐦 Coming down beside another bird at (%1, %2)").arg(x).arg(footing.line - bird.height()));
    return true;
}
