#include "meeting.h"

#include "behavior_manager.h"
#include "catalogue/cat_types.h"
#include "catalogue/config.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// How long the pets show their friendly animation once both are in place.
constexpr int CALM_SHOW_MS = 5000;
constexpr int PLAY_SHOW_MS = 3000;
// In a play the leader runs this far away, and both run this many pixels a tick.
constexpr int PLAY_RUN = 90;
constexpr int PLAY_STEP = 3;
// A move this short is not worth a walk.
constexpr int LEAST_WALK = 2;

struct FriendlyAnimations {
    QString animal_type;
    QStringList calm; // best first
    QStringList play;
};

const std::vector<FriendlyAnimations> FRIENDLY_ANIMATIONS = {
    {QStringLiteral("cow"), {"eating"}, {"eating"}},
    {QStringLiteral("horse"), {"idle"}, {"idle"}},
    {QStringLiteral("bird"), {"squawk"}, {"squawk"}},
};
// Every other animal lives by the cat's.
const FriendlyAnimations CAT_FRIENDLY = {
    QStringLiteral("cat"), {"sitting", "waiting", "idle2"}, {"jump", "excited", "dance"}};

const QStringList REST_ANIMATIONS = {"sleep", "sleepy", "laydown"};

int middle(const QRect &rect)
{
    return rect.x() + rect.width() / 2;
}

// The left edge of a window of that width whose middle is at `centre`,
// kept on the stretch.
int left_edge_on(const Footing &footing, int centre, int width)
{
    return std::clamp(centre - width / 2, footing.left, std::max(footing.left, footing.right + 1 - width));
}

// The role of a pet that goes from where it is to `to_x` at `step` pixels a tick.
MeetingRole role_for(const PetPlace &pet, const PetPlace &partner, int to_x, int step, bool partner_on_left)
{
    MeetingRole role;
    role.partner_id = partner.id;
    role.footing = pet.footing;
    role.partner_on_left = partner_on_left;
    role.step = step;
    if (pet.can_walk && std::abs(to_x - pet.geometry.x()) >= LEAST_WALK)
        role.walk_to_x = to_x;
    return role;
}

int walk_ms(const MeetingRole &role, const PetPlace &pet)
{
    if (!role.walk_to_x)
        return 0;
    const int ticks = (std::abs(*role.walk_to_x - pet.geometry.x()) + role.step - 1) / role.step;
    return ticks * BehaviorManager::TICK_MS;
}

std::pair<MeetingRole, MeetingRole> calm_roles(const PetPlace &a, const PetPlace &b)
{
    const bool a_on_left = middle(a.geometry) <= middle(b.geometry);
    const PetPlace &left = a_on_left ? a : b;
    const PetPlace &right = a_on_left ? b : a;
    const int apart = meeting::side_by_side(left.geometry.width(), right.geometry.width());
    int left_centre = middle(left.geometry);
    int right_centre = middle(right.geometry);
    if (left.can_walk && right.can_walk) {
        const int meeting_point = (left_centre + right_centre) / 2;
        left_centre = meeting_point - apart / 2;
        right_centre = left_centre + apart;
        // Near an end of the stretch the two move along together, so that
        // neither is squeezed into the other.
        const int past_right = right_centre + right.geometry.width() / 2 - (right.footing.right + 1);
        const int past_left = left.footing.left - (left_centre - left.geometry.width() / 2);
        const int shift = past_right > 0 ? -past_right : std::max(0, past_left);
        left_centre += shift;
        right_centre += shift;
    } else if (left.can_walk) {
        left_centre = right_centre - apart;
    } else if (right.can_walk) {
        right_centre = left_centre + apart;
    }
    MeetingRole left_role = role_for(left, right, left_edge_on(left.footing, left_centre, left.geometry.width()),
                                     config::WALK_SPEED, false);
    MeetingRole right_role = role_for(
        right, left, left_edge_on(right.footing, right_centre, right.geometry.width()), config::WALK_SPEED, true);
    if (a_on_left)
        return {left_role, right_role};
    return {right_role, left_role};
}

std::pair<MeetingRole, MeetingRole> play_roles(const PetPlace &leader, const PetPlace &follower)
{
    // The leader runs away from the follower, the follower after it, and at
    // the end the leader turns round to face it.
    const int away = middle(leader.geometry) >= middle(follower.geometry) ? 1 : -1;
    const int apart = meeting::side_by_side(leader.geometry.width(), follower.geometry.width());
    const int leader_x =
        left_edge_on(leader.footing, middle(leader.geometry) + away * PLAY_RUN, leader.geometry.width());
    const int leader_centre = leader_x + leader.geometry.width() / 2;
    const int follower_x = left_edge_on(follower.footing, leader_centre - away * apart, follower.geometry.width());
    return {role_for(leader, follower, leader_x, PLAY_STEP, away > 0),
            role_for(follower, leader, follower_x, PLAY_STEP, away < 0)};
}

} // namespace

namespace meeting {

int side_by_side(int width, int other_width)
{
    // Their pictures fill most of their windows.
    return (width + other_width) * 9 / 20;
}

bool in_reach(const PetPlace &a, const PetPlace &b)
{
    const int widest = std::max(a.geometry.width(), b.geometry.width());
    return std::abs(middle(a.geometry) - middle(b.geometry)) <= REACH_IN_WIDTHS * widest;
}

bool may_meet(const PetPlace &a, const PetPlace &b)
{
    return a.id != b.id && a.free && b.free && a.footing.kind != Footing::Kind::None && a.footing == b.footing &&
           in_reach(a, b);
}

bool can_play(const PetPlace &a, const PetPlace &b)
{
    const auto walking_cat = [](const PetPlace &pet) {
        return pet.animal_type == QLatin1String("cat") && pet.can_walk;
    };
    return walking_cat(a) && walking_cat(b);
}

std::pair<MeetingRole, MeetingRole> roles(const PetPlace &a, const PetPlace &b, MeetingKind kind)
{
    auto [first, second] = kind == MeetingKind::Play && can_play(a, b) ? play_roles(a, b) : calm_roles(a, b);
    first.kind = second.kind = kind == MeetingKind::Play && can_play(a, b) ? MeetingKind::Play : MeetingKind::Calm;
    // Both end together: the one that arrives first waits in its pose.
    const int show = first.kind == MeetingKind::Play ? PLAY_SHOW_MS : CALM_SHOW_MS;
    first.duration_ms = second.duration_ms = std::max(walk_ms(first, a), walk_ms(second, b)) + show;
    return {first, second};
}

QString friendly_animation(const PetTypeEntry &pet_type, MeetingKind kind)
{
    const QString animal = pet_type.animal_type_or_cat();
    const auto found =
        std::find_if(FRIENDLY_ANIMATIONS.begin(), FRIENDLY_ANIMATIONS.end(),
                     [&animal](const FriendlyAnimations &row) { return row.animal_type == animal; });
    const FriendlyAnimations &row = found == FRIENDLY_ANIMATIONS.end() ? CAT_FRIENDLY : *found;
    // A cat without a play animation sits and looks instead.
    const QStringList candidates = kind == MeetingKind::Play ? row.play + row.calm : row.calm;
    for (const QString &animation : candidates) {
        if (pet_type.has_animation(animation))
            return animation;
    }
    return config::IDLE_ANIMATION_NAME;
}

bool is_rest(const QString &animation)
{
    return REST_ANIMATIONS.contains(animation);
}

} // namespace meeting
