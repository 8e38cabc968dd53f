// The pet and the person's absence: it lies down when the person has gone
// away and sleeps until they are back, then wakes and greets them. The
// rules are napping's; this is how a pet carries them out.
#include "behavior_manager.h"

#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "napping.h"
#include "pet_host.h"

using config::debug_line;

namespace {

const QString SLEEPY = QStringLiteral("sleepy");
// A nap's clock is held at its start while the person is away, so it never
// runs out; its length only spaces out the ticks a sleeping pet needs.
constexpr int NAP_MS = 60 * 1000;
constexpr int GREETING_MS = 3000;

} // namespace

void BehaviorManager::person_went_away()
{
    if (person_away)
        return;
    person_away = true;
    // Nobody watches a meeting any more; the partner is told at the next beat.
    leave_meeting();
    // The mood every species grows into at night as well; its clock starts
    // again, so the next change comes a whole mood after the return.
    current_mood = SLEEPY;
    mood_timer = 0;
    debug_line(QStringLiteral("😴 %1 grows sleepy: the person is away").arg(pet_type.name));
}

void BehaviorManager::person_came_back()
{
    if (!person_away)
        return;
    person_away = false;
    if (!naps())
        return;
    current_mood = moods.front();
    mood_timer = 0;
    const std::optional<QString> hello = napping::greeting(pet_type);
    if (hello && start_activity(*hello, GREETING_MS)) {
        debug_line(QStringLiteral("👋 %1 wakes and greets the person with '%2'").arg(pet_type.name, *hello));
        return;
    }
    end_activity();
    debug_line(QStringLiteral("👋 %1 wakes").arg(pet_type.name));
}

bool BehaviorManager::naps() const
{
    const std::optional<QString> pose = napping::nap_pose(pet_type);
    return pose && current_activity == pose && pet.sprite_manager().current_animation == *pose;
}

void BehaviorManager::tend_nap()
{
    const bool airborne = can_fly ? is_flying : leap.has_value() || pet.velocity_y() != 0.0 || !is_on_ground();
    napping::NapSituation situation;
    situation.flies = can_fly;
    situation.airborne = airborne;
    situation.flight_lands = flight_lands;
    situation.held = !can_fly || is_held();
    situation.asleep = naps();
    switch (napping::nap_step(situation)) {
    case napping::NapStep::Asleep:
        // The nap lasts as long as the absence, however long that is.
        activity_timer = 0;
        return;
    case napping::NapStep::Wait:
        if (current_activity)
            step_activity();
        return;
    case napping::NapStep::Land:
        glide_to_a_hold();
        return;
    case napping::NapStep::LieDown:
        if (const std::optional<QString> pose = napping::nap_pose(pet_type))
            lie_down_for_nap(*pose);
        return;
    }
}

void BehaviorManager::lie_down_for_nap(const QString &pose)
{
    // A walk under way stops where the pet is.
    target_x.reset();
    target_y.reset();
    // A bird holds the last frame of its standing pose, as on a perch.
    if (can_fly)
        take_perch_pose();
    if (start_activity(pose, NAP_MS, !can_fly))
        debug_line(QStringLiteral("💤 %1 lies down for a nap ('%2')").arg(pet_type.name, pose));
}
