// The pet notices what is around it: it turns to a cursor that lingers near
// it, sleeps in a bed (a bird perches on its rim), plays with a toy (and earns
// XP and coins when the person has just put it down or thrown it), eats, and
// walks towards a toy it sees from afar when it is in the mood to play. Each
// species shows each reaction with the nearest animation it has.
#include "behavior_manager.h"

#include "catalogue/sprite_manager.h"
#include "objects/desktop_item.h"
#include "persistence/progression.h"
#include "pet_host.h"
#include "platform/seams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using config::debug_line;

namespace {

constexpr double CURSOR_DISTANCE = 150.0;
constexpr int CURSOR_DWELL = 800; // milliseconds before the pet turns
constexpr double REACH = 60.0;    // an item this close, centre to centre, gets a reaction
constexpr double TOY_SIGHT = 300.0;
constexpr int TOY_OFFSET = 50; // a toy more than this far to the side is walked to
constexpr int BED_LIFT = 5;    // the pet lies this far above the bed's bottom
constexpr int SLEEP_DURATION = 8000;
constexpr int PLAY_DURATION = 3000;
constexpr int EAT_DURATION = 5000;
constexpr int TOY_XP = 10;
constexpr int TOY_COINS = 10;
// A pet earns from its toys at most once in this many ticks (3 s), however
// quickly the person throws them.
constexpr int TOY_REWARD_COOLDOWN_TICKS = 3000 / BehaviorManager::TICK_MS;
// How long after the person placed, dropped or threw a toy a play with it
// still counts as the person's play. A toy left beside a pet must not earn
// for ever: its coins would buy everything while nobody plays.
constexpr double TOY_HANDLING_PAYS_SECONDS = 60;
// Our beds are drawn with the top of their rim this far down the picture;
// a perching bird's feet go just below it.
constexpr double BED_RIM_DEPTH = 26.0 / 48.0;
constexpr int RIM_GRIP = 2;

// The animations a species may show for each kind of item, best first. A
// bird does not sleep in a bed: it perches on the rim.
struct SpeciesReactions {
    QString animal_type;
    QStringList toy;
    QStringList food;
    QStringList bed;
};
const std::vector<SpeciesReactions> SPECIES_REACTIONS = {
    {QStringLiteral("horse"), {}, {"eating"}, {"sleep", "laydown"}},
    {QStringLiteral("cow"), {"idle2"}, {"eating"}, {"sleep"}},
    {QStringLiteral("bird"), {"squawk", "walk"}, {"idle", "walk"}, {}},
};
// Mochi jumps for joy; the little cats pounce, or sit down to a meal.
const SpeciesReactions CAT_REACTIONS = {
    QStringLiteral("cat"), {"excited", "jump", "attack"}, {"eating", "sitting"}, {"sleep", "laydown"}};

const SpeciesReactions &reactions_of(const QString &animal_type)
{
    for (const SpeciesReactions &reactions : SPECIES_REACTIONS) {
        if (reactions.animal_type == animal_type)
            return reactions;
    }
    return CAT_REACTIONS;
}

QPoint center_of(const QRect &rect)
{
    return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2};
}

double distance_between(const QPoint &a, const QPoint &b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

QRect geometry_of(const DesktopItem &item)
{
    return {item.x(), item.y(), item.width(), item.height()};
}

} // namespace

void BehaviorManager::check_cursor_interaction()
{
    // Only an idle pet looks at the pointer; the others need not ask where it is.
    if (state != QLatin1String("idle")) {
        cursor_interaction_timer = 0;
        return;
    }
    const QPoint cursor = world().pointer;
    const QPoint center = center_of(geometry());
    const double distance = distance_between(cursor, center);
    if (distance >= CURSOR_DISTANCE) {
        cursor_interaction_timer = 0;
        return;
    }
    cursor_interaction_timer += TICK_MS;
    if (cursor_interaction_timer <= CURSOR_DWELL)
        return;
    pet.sprite_manager().set_flipped(cursor.x() < center.x());
    debug_line(QStringLiteral("👀 Looking at cursor (distance: %1px, state: %2)").arg(int(distance)).arg(state));
    cursor_interaction_timer = 0;
}

std::optional<QString> BehaviorManager::ItemReactions::first_available(const QStringList &candidates,
                                                                       const PetTypeEntry &pet_type)
{
    for (const QString &animation : candidates) {
        if (pet_type.has_animation(animation))
            return animation;
    }
    return std::nullopt;
}

BehaviorManager::ItemReactions BehaviorManager::ItemReactions::of(const PetTypeEntry &pet_type)
{
    const SpeciesReactions &species = reactions_of(pet_type.animal_type_or_cat());
    return {first_available(species.toy, pet_type), first_available(species.food, pet_type),
            first_available(species.bed, pet_type)};
}

// A pet that has no way to show a reaction says so once and is left alone:
// retried on every tick, the bed would pull it into itself, or the food reset
// its mood, over and over.
void BehaviorManager::check_item_interactions()
{
    if (toy_reward_cooldown > 0)
        --toy_reward_cooldown;
    const std::vector<DesktopItem *> &items = pet.items();
    if (items.empty())
        return;

    const QRect pet_rect = geometry();
    const QPoint center = center_of(pet_rect);
    const DesktopItem *nearest_toy = nullptr;
    double nearest_toy_distance = std::numeric_limits<double>::infinity();

    for (const DesktopItem *item : items) {
        if (!item || !item->isVisible())
            continue;
        const QRect item_rect = geometry_of(*item);
        const double distance = distance_between(center, center_of(item_rect));
        const bool toy = item->item_type == QLatin1String("toy");
        if (toy && distance < nearest_toy_distance) {
            nearest_toy = item;
            nearest_toy_distance = distance;
        }
        if (distance >= REACH)
            continue;

        if (item->item_type == QLatin1String("bed"))
            use_bed(item_rect); // a bed in reach takes no other rule, even when refused
        else if (toy)
            play_with_toy(*item);
        else if (item->item_type == QLatin1String("food"))
            eat_food();
    }

    const bool in_the_mood = current_mood == QLatin1String("playful") || current_mood == QLatin1String("happy");
    if (!nearest_toy || nearest_toy_distance >= TOY_SIGHT || !in_the_mood || state != QLatin1String("idle") ||
        current_activity)
        return;
    const int toy_center_x = nearest_toy->x() + nearest_toy->width() / 2;
    if (std::abs(center.x() - toy_center_x) > TOY_OFFSET)
        start_toy_walk(toy_center_x);
}

bool BehaviorManager::can_show(const std::optional<QString> &reaction, const QString &kind)
{
    if (reaction)
        return true;
    if (!refusals_noted.contains(kind)) {
        refusals_noted << kind;
        debug_line(QStringLiteral("🙅 %1 has no way to react to a %2").arg(pet_type.name, kind));
    }
    return false;
}

void BehaviorManager::use_bed(const QRect &bed)
{
    if (animal_type == QLatin1String("bird"))
        perch_on_bed_rim(bed);
    else
        lie_down_in_bed(bed);
}

void BehaviorManager::lie_down_in_bed(const QRect &bed)
{
    const std::optional<QString> &sleep = reactions.bed;
    if (current_activity == sleep || state == QLatin1String("activity") || !can_show(sleep, QStringLiteral("bed")))
        return;
    debug_line(QStringLiteral("🛏️ Cat found bed! Going to sleep..."));
    const QRect pet_rect = geometry();
    bed_floor = bed.y() + bed.height() - BED_LIFT;
    move_to(bed.x() + (bed.width() - pet_rect.width()) / 2, *bed_floor - pet_rect.height());
    start_activity(*sleep, SLEEP_DURATION);
    current_mood = QStringLiteral("sleepy");
}

void BehaviorManager::perch_on_bed_rim(const QRect &bed)
{
    const QRect bird = geometry();
    const QPoint on_rim(bed.x() + (bed.width() - bird.width()) / 2,
                        bed.y() + int(bed.height() * BED_RIM_DEPTH) + RIM_GRIP - bird.height());
    if (is_flying || state != QLatin1String("idle") || bird.topLeft() == on_rim)
        return;
    debug_line(QStringLiteral("🐦 Bird perched on the bed's rim"));
    move_to(on_rim.x(), on_rim.y());
    take_perch_pose();
    current_mood = QStringLiteral("perched");
}

bool BehaviorManager::toy_play_pays(double handled_at, std::optional<double> paid_handling, double now)
{
    // A handling stamped in the future (the clock was set back) counts as now.
    const double since_handling = std::max(0.0, now - handled_at);
    return since_handling <= TOY_HANDLING_PAYS_SECONDS && !(paid_handling && handled_at <= *paid_handling);
}

void BehaviorManager::play_with_toy(const DesktopItem &toy)
{
    const bool free = state == QLatin1String("idle") || current_activity == QLatin1String("walk");
    if (!free || !can_show(reactions.toy, QStringLiteral("toy")))
        return;
    const auto paid = paid_toy_handlings.find(&toy);
    const std::optional<double> paid_handling =
        paid == paid_toy_handlings.end() ? std::nullopt : std::optional<double>(paid->second);
    const bool pays =
        toy_reward_cooldown == 0 && toy_play_pays(toy.handled_at, paid_handling, world().now_seconds);
    if (pays)
        debug_line(QStringLiteral("🎾 Pet playing with toy! +10 XP, +10 coins"));
    start_activity(*reactions.toy, PLAY_DURATION);
    current_mood = QStringLiteral("playful");
    if (pays)
        pay_for_toy_play(toy);
}

void BehaviorManager::pay_for_toy_play(const DesktopItem &toy)
{
    toy_reward_cooldown = TOY_REWARD_COOLDOWN_TICKS;
    // Toys that are gone leave the list, so a new toy at a freed address starts afresh.
    const std::vector<DesktopItem *> &items = pet.items();
    for (auto entry = paid_toy_handlings.begin(); entry != paid_toy_handlings.end();) {
        const bool gone = std::find(items.begin(), items.end(), entry->first) == items.end();
        entry = gone ? paid_toy_handlings.erase(entry) : std::next(entry);
    }
    paid_toy_handlings[&toy] = toy.handled_at;
    // Inside a tick: the reward is saved with the other changes a moment later.
    ProgressionSystem &progression = pet.progression();
    if (progression.add_reward_soon(TOY_XP, TOY_COINS))
        pet.show_notification(QStringLiteral("Level Up!"),
                              QStringLiteral("Reached level %1!").arg(progression.level()));
}

void BehaviorManager::eat_food()
{
    const std::optional<QString> &meal = reactions.food;
    if (current_activity == meal || state != QLatin1String("idle") || !can_show(meal, QStringLiteral("food")))
        return;
    debug_line(QStringLiteral("🍖 Cat found food! Eating..."));
    start_activity(*meal, EAT_DURATION);
    current_mood = QStringLiteral("happy");
}
