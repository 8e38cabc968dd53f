/*
 * Decides when the person has left or returned, and how a pet naps and greets. PresenceWatch keeps
 * its state between readings and reports only a change; the other functions depend on their
 * arguments alone.
 */
#include "napping.h"

#include "catalogue/cat_types.h"

#include <QStringList>
#include <algorithm>

namespace napping {
namespace {

// Best first.
const QStringList NAP_POSES = {"sleep", "laydown", "sleepy", "sitting"};
// A bird's standing pose, held on its last frame as it is on a perch.
const QString BIRD_NAP_POSE = QStringLiteral("idle");
// Best first, as above: a cat with no "excited", "happy" or "dance" greets with "jump", a bird
// with "squawk", a cow with "idle2".
const QStringList GREETINGS = {"excited", "happy", "dance", "jump", "squawk", "idle2"};

std::optional<QString> first_available(const QStringList &candidates, const PetTypeEntry &pet_type)
{
    for (const QString &animation : candidates) {
        if (pet_type.has_animation(animation))
            return animation;
    }
    return std::nullopt;
}

} // namespace

Change PresenceWatch::take(std::optional<qint64> idle_ms)
{
    const bool was_away = away_;
    away_ = idle_ms && *idle_ms >= AWAY_AFTER_MS;
    if (!idle_ms)
        next_in_ms_ = RETRY_AFTER_MS;
    else if (away_)
        next_in_ms_ = WATCH_WHILE_AWAY_MS;
    else
        next_in_ms_ = std::max(WATCH_WHILE_AWAY_MS, AWAY_AFTER_MS - *idle_ms);
    if (away_ == was_away)
        return Change::None;
    return away_ ? Change::WentAway : Change::CameBack;
}

NapStep nap_step(const NapSituation &situation)
{
    if (situation.asleep)
        return NapStep::Asleep;
    if (!situation.flies)
        return situation.airborne ? NapStep::Wait : NapStep::LieDown;
    if (situation.airborne)
        return situation.flight_lands ? NapStep::Wait : NapStep::Land;
    // A resting bird with nothing to hold it must first glide down, or it would nap in mid-air.
    return situation.held ? NapStep::LieDown : NapStep::Land;
}

std::optional<QString> nap_pose(const PetTypeEntry &pet_type)
{
    if (pet_type.is_bird())
        return first_available({BIRD_NAP_POSE}, pet_type);
    return first_available(NAP_POSES, pet_type);
}

std::optional<QString> greeting(const PetTypeEntry &pet_type)
{
    return first_available(GREETINGS, pet_type);
}

} // namespace napping
