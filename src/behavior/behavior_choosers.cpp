// What an idle pet does next. Each species has a chooser; below its own
// movement rules a chooser applies rule rows: the first row of the pet's mood
// whose threshold lies above the decision number and whose animation the pet
// has starts, so a missing animation hands its share to the next row.
#include "behavior_manager.h"

#include "catalogue/config.h"
#include "platform/seams.h"

namespace {

// One step on a mood's scale of decision numbers. A row's share is the gap between its threshold
// and the one before it, so the rows of a mood must stay in ascending order.
struct RuleRow {
    // Exclusive upper bound: a decision number equal to it goes on to the next row.
    double threshold;
    QString animation;
    // In milliseconds, as activity_timer counts.
    int duration;
};

// The mood must be spelled exactly as in MOOD_VOCABULARIES, because firing_row() compares the
// strings.
struct MoodRules {
    QString mood;
    std::vector<RuleRow> rows;
};

using RuleTable = std::vector<MoodRules>;

// A happy cat that draws 0.5 passes the rows up to 0.45 and starts "idle2" for 3000 ms; without
// that animation "eating" at 0.7 takes over. A draw of 0.8 or more fires no row and the cat stays
// idle. Cats that can walk spend draws below 0.3 on wandering, so the rows up to that threshold
// serve only cats that cannot.
const RuleTable CAT_RULES = {
    {"happy",
     {{0.15, "excited", 3000},
      {0.3, "dance", 4000},
      {0.45, "waiting", 2500},
      {0.6, "idle2", 3000},
      {0.7, "eating", 4000},
      {0.8, "happy", 3000}}},
    {"sleepy",
     {{0.25, "sleepy", 3000},
      {0.5, "sleep", 6000},
      {0.7, "laydown", 5000},
      {0.8, "chilling", 4000},
      {0.9, "sitting", 5000},
      {0.95, "waiting", 3000}}},
    {"sad",
     {{0.2, "sad", 3000},
      {0.4, "cry", 4000},
      {0.55, "sick1", 3500},
      {0.7, "sick2", 3500},
      {0.8, "hurt", 3000},
      {0.9, "laydown", 4000}}},
    {"playful",
     {{0.12, "excited", 2000},
      {0.24, "dance", 3000},
      {0.36, "surprised", 2000},
      {0.44, "box1", 5000},
      {0.52, "box2", 5000},
      {0.6, "box3", 5000},
      {0.68, "eating", 3000},
      {0.76, "attack", 2000},
      {0.84, "jump", 2500},
      {0.92, "tickle", 3000}}},
};

// A walking horse wanders below 0.4, which leaves an energetic one "eating" from 0.4 up to 0.5,
// while the rows at 0.4 are for horses that cannot walk.
const RuleTable HORSE_RULES = {
    {"calm", {{0.4, "idle", 4000}, {0.7, "eating", 5000}}},
    {"sleepy", {{0.4, "laydown", 6000}, {0.8, "sleep", 7000}}},
    {"energetic", {{0.5, "eating", 4000}}},
};

// Wandering takes the draws below 0.35, so a peaceful walking cow has "idle" only from 0.35 up to
// 0.4.
const RuleTable COW_RULES = {
    {"peaceful", {{0.4, "idle", 5000}, {0.7, "eating", 6000}}},
    {"sleepy", {{0.5, "sleep", 7000}, {0.8, "idle", 4000}}},
    {"grazing", {{0.7, "eating", 5000}}},
};

// Below these decision numbers a walking pet wanders instead.
constexpr double CAT_WANDER_BELOW = 0.3;
// Measured on the same number as wandering: a walking cat tries a jump from 0.3 up to 0.38, one
// that cannot walk tries it anywhere below 0.38.
constexpr double CAT_JUMP_BELOW = 0.38;
constexpr double HORSE_WANDER_BELOW = 0.4;
constexpr double COW_WANDER_BELOW = 0.35;

// A bird rests for a second between decisions and takes off on its own above this.
constexpr int BIRD_DECISION_INTERVAL = 1000;
constexpr double BIRD_TAKE_OFF_ABOVE = 0.6;

// The first row that fires, if any.
const RuleRow *firing_row(const RuleTable &table, const QString &mood, double choice, const QStringList &available)
{
    for (const MoodRules &rules : table) {
        if (rules.mood != mood)
            continue;
        for (const RuleRow &row : rules.rows) {
            if (choice < row.threshold && available.contains(row.animation))
                return &row;
        }
        // The mood was found but no row fired. The search ends here, and the pet stays idle until
        // its next decision.
        return nullptr;
    }
    return nullptr;
}

} // namespace

// Shared by update_activities() and ticks_until_due(), so that the forecast and the decision
// itself use the same wait.
int BehaviorManager::choice_wait() const
{
    return config::idle_wait(animal_type == QLatin1String("bird") ? BIRD_DECISION_INTERVAL
                                                                  : config::WANDER_INTERVAL);
}

// Called from tick() only while no activity runs and the person is not away. It gathers time in
// wander_timer and makes one decision each time the wait is full.
void BehaviorManager::update_activities()
{
    // Mochi acts only on its moods, the night and its items.
    if (pet_type.key == QLatin1String("mochi"))
        return;
    wander_timer += TICK_MS;

    if (animal_type == QLatin1String("bird")) {
        if (is_flying || wander_timer < choice_wait())
            return;
        // Taking off has its own draw; squawks and poses get a fresh one below. The state is read
        // again afterwards, since a take-off may have changed it.
        if (platform::random().fraction() > BIRD_TAKE_OFF_ABOVE)
            start_flying();
        // A bird rests, squawks and poses only where something holds it.
        if (state == QLatin1String("idle") && !is_held() && !land_beside_a_bird())
            glide_to_a_hold();
        else if (state == QLatin1String("idle"))
            update_bird_activities(platform::random().fraction(), pet_type.animations.keys());
        // Reset even when nothing was started, so a bird that did nothing waits a full interval
        // before it decides again.
        wander_timer = 0;
        return;
    }

    if (state != QLatin1String("idle") || wander_timer < choice_wait())
        return;
    // One number serves wandering, jumping and the rule rows, so each later step sees only the
    // draws that the earlier ones left over.
    const double choice = platform::random().fraction();
    const QStringList available = pet_type.animations.keys();
    if (animal_type == QLatin1String("horse"))
        update_horse_activities(choice, available);
    else if (animal_type == QLatin1String("cow"))
        update_cow_activities(choice, available);
    else
        update_cat_activities(choice, available);
    wander_timer = 0;
}

void BehaviorManager::update_cat_activities(double choice, const QStringList &available_anims)
{
    if (choice < CAT_WANDER_BELOW && pet_type.can_walk) {
        start_wandering();
        return;
    }
    // With no surface to jump to, the same number goes on to the rows: a happy cat at 0.35 then
    // starts "waiting", whose threshold is 0.45.
    if (choice < CAT_JUMP_BELOW) {
        if (const std::optional<Surface> surface = world().environment.get_random_surface(true)) {
            jump_to_surface(*surface);
            return;
        }
    }
    if (const RuleRow *row = firing_row(CAT_RULES, current_mood, choice, available_anims))
        start_activity(row->animation, row->duration);
}

void BehaviorManager::update_horse_activities(double choice, const QStringList &available_anims)
{
    if (choice < HORSE_WANDER_BELOW && pet_type.can_walk) {
        start_wandering();
        return;
    }
    if (const RuleRow *row = firing_row(HORSE_RULES, current_mood, choice, available_anims))
        start_activity(row->animation, row->duration);
}

void BehaviorManager::update_cow_activities(double choice, const QStringList &available_anims)
{
    if (choice < COW_WANDER_BELOW && pet_type.can_walk) {
        start_wandering();
        return;
    }
    if (const RuleRow *row = firing_row(COW_RULES, current_mood, choice, available_anims))
        start_activity(row->animation, row->duration);
}

// Birds have no rule table, because most of their choices are flights rather than timed
// animations. A mood that is not handled here starts nothing.
void BehaviorManager::update_bird_activities(double choice, const QStringList &available_anims)
{
    const bool can_squawk = available_anims.contains(QStringLiteral("squawk"));
    if (current_mood == QLatin1String("perched")) {
        if (choice < 0.4) {
            // A second draw decides whether to look for a perch at all. Both a failed draw and an
            // environment without a perch leave this empty, and the bird then flies off without a
            // target.
            const std::optional<Perch> perch =
                platform::random().fraction() < 0.6 ? world().environment.get_random_perch() : std::nullopt;
            if (perch)
                fly_to_perch(*perch);
            else
                start_flying();
        } else if (choice < 0.55 && can_squawk) {
            start_activity(QStringLiteral("squawk"), 2000);
        } else if (available_anims.contains(QStringLiteral("idle"))) {
            // Also takes the squawk's share, from 0.4 up to 0.55, when the bird has no squawk
            // animation.
            take_perch_pose();
        }
    } else if (current_mood == QLatin1String("active")) {
        if (choice < 0.5) {
            const std::optional<Perch> perch = world().environment.get_random_perch();
            // The perch is tested first, so no random number is used up when there is none. Draws
            // from 0.65 upwards leave an active bird where it is.
            if (perch && platform::random().fraction() < 0.7)
                fly_to_perch(*perch);
            else
                start_flying();
        } else if (choice < 0.65 && can_squawk) {
            start_activity(QStringLiteral("squawk"), 2000);
        }
    } else if (current_mood == QLatin1String("chirping")) {
        // Without a squawk animation the flight below takes its share too, and so covers
        // everything under 0.75.
        if (choice < 0.5 && can_squawk)
            start_activity(QStringLiteral("squawk"), 2500);
        else if (choice < 0.75)
            start_flying();
    }
}
