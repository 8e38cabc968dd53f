// Construction, the order of one tick, the mood clock, the time-of-day rules
// and the lifecycle of activities.
#include "behavior_manager.h"

#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "persistence/pet_stats.h"
#include "pet_host.h"
#include "platform/seams.h"

#include <algorithm>
#include <numeric>

using config::debug_line;

namespace {

// IDLE and ACTIVITY are values of state, WALK is a name held by current_activity, and SLEEPY is a
// mood.
const QString IDLE = QStringLiteral("idle");
const QString ACTIVITY = QStringLiteral("activity");
const QString WALK = QStringLiteral("walk");
const QString SLEEPY = QStringLiteral("sleepy");

// Moods and weights are paired by position, so both lists need the same length: update_mood()
// reads a weight for each mood index.
struct MoodVocabulary {
    QString animal_type;
    QStringList moods; // the first is the mood a new pet starts in
    std::vector<double> weights;
};

// A mood renamed here must be renamed in the rule tables and in the bird chooser too, or pets in
// that mood start nothing of their own accord.
const std::vector<MoodVocabulary> MOOD_VOCABULARIES = {
    {QStringLiteral("bird"), {"perched", "active", "chirping"}, {0.4, 0.4, 0.2}},
    {QStringLiteral("horse"), {"calm", "sleepy", "energetic"}, {0.5, 0.3, 0.2}},
    {QStringLiteral("cow"), {"peaceful", "sleepy", "grazing"}, {0.5, 0.3, 0.2}},
};
// Every other animal type lives by the cat's moods.
const MoodVocabulary CAT_MOODS = {
    QStringLiteral("cat"), {"happy", "sleepy", "playful", "sad"}, {0.4, 0.2, 0.3, 0.1}};

const MoodVocabulary &vocabulary_of(const QString &animal_type)
{
    for (const MoodVocabulary &vocabulary : MOOD_VOCABULARIES) {
        if (vocabulary.animal_type == animal_type)
            return vocabulary;
    }
    return CAT_MOODS;
}

// What a pet may show at the moment a mood begins; the choosers' rows govern the idle time after
// that. One candidate is picked at random from those the pet has.
struct MoodAnimations {
    QString mood;
    std::vector<QString> candidates;
    int duration;
};

// "sleepy" also serves horses and cows. Moods without a row, such as "calm" or "perched", begin
// without any animation.
const std::vector<MoodAnimations> MOOD_ANIMATIONS = {
    {QStringLiteral("happy"), {"excited", "dance", "happy", "waiting"}, 3000},
    {QStringLiteral("sleepy"), {"sleepy", "sleep", "laydown", "chilling", "sitting"}, 4000},
    {QStringLiteral("sad"), {"sad", "cry", "sick1", "hurt"}, 3000},
    {QStringLiteral("playful"), {"excited", "dance", "box1", "box2", "box3", "attack", "jump"}, 4000},
};

// Decorates debug lines only; a missing name falls back to the cat face.
const std::vector<std::pair<QString, QString>> ACTIVITY_EMOJI = {
    {"sleep", "💤"},    {"sleepy", "😴"},     {"excited", "😸"},    {"dance", "💃"},       {"sad", "😿"},
    {"cry", "😭"},      {"eating", "🍖"},     {"laydown", "🛌"}, {"box1", "📦"},        {"box2", "📦"},
    {"box3", "📦"},     {"waiting", "⏳"},    {"idle2", "🐱"},      {"surprised", "😲"},   {"sick1", "🤢"},
    {"sick2", "🤒"}, {"happy", "😊"},      {"chilling", "😌"},   {"attack", "⚔️"}, {"jump", "🦘"},
    {"hurt", "🤕"},  {"sitting", "🪑"}, {"tickle", "😆"},     {"run", "🏃"},
};

QString activity_emoji(const QString &activity)
{
    for (const auto &[name, emoji] : ACTIVITY_EMOJI) {
        if (name == activity)
            return emoji;
    }
    return QStringLiteral("🐱");
}

QString animal_emoji(const QString &animal_type)
{
    if (animal_type == QLatin1String("cat"))
        return QStringLiteral("🐱");
    if (animal_type == QLatin1String("horse"))
        return QStringLiteral("🐴");
    if (animal_type == QLatin1String("cow"))
        return QStringLiteral("🐮");
    return QStringLiteral("🐦");
}

// Morning and night by the local hour; the afternoon and evening have no rule.
constexpr int MORNING_START = 6;
// Exclusive: hour 11 is the last that restores energy.
constexpr int MORNING_END = 12;
// Night runs past midnight, from 22 to 5 inclusive, so its test joins two comparisons with "or".
constexpr int NIGHT_START = 22;
// At this rate an empty pet needs about 1000 morning ticks to reach MAX_ENERGY.
constexpr double MORNING_ENERGY_PER_TICK = 0.1;
constexpr double MAX_ENERGY = 100.0;
// Drawn once per tick, not once per night, so even a small value takes effect soon.
constexpr double NIGHT_SLEEPINESS_CHANCE = 0.01;

int draw_mood_duration()
{
    return platform::random().between(config::MOOD_DURATION_MIN, config::MOOD_DURATION_MAX);
}

} // namespace

// The starting mood is set directly, without its animation. The world is kept as a pointer, so it
// must stay alive until update() supplies the next one.
BehaviorManager::BehaviorManager(PetHost &pet, const World &world)
    : pet(pet), pet_type(pet.pet_type()), animal_type(pet_type.animal_type_or_cat()), can_fly(pet_type.flies()),
      reactions(ItemReactions::of(pet_type)), world_(&world)
{
    const MoodVocabulary &vocabulary = vocabulary_of(animal_type);
    moods = vocabulary.moods;
    mood_weights = vocabulary.weights;
    current_mood = moods.front();
    mood_duration = draw_mood_duration();

    update_screen_geometry();

    debug_line(QStringLiteral("%1 %2 initialized! Type: %3, Mood: %4")
                   .arg(animal_emoji(animal_type), pet_type.name, animal_type, current_mood));
}

// Runs several ticks on a copy of the window's rectangle and moves the real window at most once.
// Three ticks of 2 pixels each become a single move of 6.
void BehaviorManager::update(const World &world, int ticks)
{
    world_ = &world;
    const QRect window = pet.pet_geometry();
    body_ = window;
    for (int i = 0; i < ticks; ++i)
        tick();
    // Read before the reset, because the working rectangle is gone after it.
    const QPoint reached = body_->topLeft();
    body_.reset();
    if (reached != window.topLeft())
        pet.move_pet(reached.x(), reached.y());
}

// During update() this is the working rectangle, which the window itself has not caught up with
// yet. Code that runs inside a tick must read positions here, not from the pet.
QRect BehaviorManager::geometry() const
{
    return body_ ? *body_ : pet.pet_geometry();
}

void BehaviorManager::move_to(int x, int y)
{
    if (body_)
        body_->moveTo(x, y);
    else
        pet.move_pet(x, y);
}

// The mood and the hour come first, so an activity they start is already stepped in this tick,
// while one chosen by update_activities() takes its first step in the next.
void BehaviorManager::tick()
{
    update_mood();
    apply_time_based_behavior();
    check_item_interactions();
    if (can_fly)
        update_flying();
    else if (config::GRAVITY_ENABLED)
        apply_gravity();
    check_cursor_interaction();
    // A nap replaces both choosing and stepping, so the activity timer is not advanced here while
    // the person is away.
    if (person_away)
        tend_nap();
    else if (!current_activity)
        update_activities();
    else
        step_activity();
    // Comes last, after everything in the tick that can move the body.
    check_screen_bounds();
}

void BehaviorManager::step_activity()
{
    update_activity();
    // A walk, or a meeting, whose time ran out in this tick takes no further step.
    if (meeting)
        step_meeting();
    else if (current_activity == WALK)
        update_walking_activity();
}

bool BehaviorManager::is_moving() const
{
    // On a window it rides along with it, and a window moves when it likes.
    if (leap || is_flying || (current_activity == WALK && target_x) || standing_on || perched_on)
        return true;
    return !can_fly && (pet.velocity_y() != 0.0 || !is_on_ground());
}

// The number of ticks until the nearest timer runs out: the mood's, and either the activity's or
// the idle wait's.
int BehaviorManager::ticks_until_due() const
{
    // Rounds up, since a timer is checked only on whole ticks: with ticks of 50 ms, 120 ms left
    // gives (120 + 49) / 50 = 3. An overdue timer still gives 1.
    const auto ticks_in = [](int milliseconds) { return std::max(1, (milliseconds + TICK_MS - 1) / TICK_MS); };
    int due = ticks_in(mood_duration - mood_timer);
    if (current_activity)
        due = std::min(due, ticks_in(activity_duration - activity_timer));
    else if (pet_type.key != QLatin1String("mochi"))
        due = std::min(due, ticks_in(choice_wait() - wander_timer));
    return due;
}

void BehaviorManager::update_mood()
{
    mood_timer += TICK_MS;
    if (mood_timer < mood_duration)
        return;
    // A pet napping while the person is away stays sleepy until they are back.
    if (person_away) {
        // The same duration starts over, so the mood does not change the moment the person returns
        // unless it happens to be due.
        mood_timer = 0;
        return;
    }

    // Draws are scaled by the sum, so the weights need not add up to 1.
    const double total = std::accumulate(mood_weights.begin(), mood_weights.end(), 0.0);
    const double draw = platform::random().fraction() * total;
    double running = 0.0;
    // Stands if rounding keeps the running sum from passing the draw.
    current_mood = moods.back();
    for (int i = 0; i < moods.size(); ++i) {
        running += mood_weights[std::size_t(i)];
        // For a cat with weights 0.4, 0.2, 0.3 and 0.1, a draw of 0.65 passes 0.4 and 0.6 and
        // stops at 0.9, which is "playful". The current mood can be drawn again and then replays
        // its animation.
        if (running > draw) {
            current_mood = moods[i];
            break;
        }
    }
    mood_duration = draw_mood_duration();
    mood_timer = 0;
    trigger_mood_animation();
    debug_line(QStringLiteral("%1 Mood changed to: %2").arg(animal_emoji(animal_type), current_mood));
}

void BehaviorManager::apply_time_based_behavior()
{
    const int hour = world().local_hour;
    if (hour >= MORNING_START && hour < MORNING_END) {
        PetStats &stats = pet.stats();
        stats.energy = std::min(MAX_ENERGY, stats.energy + MORNING_ENERGY_PER_TICK);
        return;
    }
    const bool night = hour >= NIGHT_START || hour < MORNING_START;
    // The regular mood clock runs on untouched: the next change comes on time.
    if (night && current_mood != SLEEPY && platform::random().fraction() < NIGHT_SLEEPINESS_CHANCE) {
        current_mood = SLEEPY;
        trigger_mood_animation();
    }
}

// Starting the animation replaces whatever activity is running, a walk included.
void BehaviorManager::trigger_mood_animation()
{
    // A new mood shows once the meeting is over; the partner would be left facing nobody.
    if (meeting)
        return;
    for (const MoodAnimations &row : MOOD_ANIMATIONS) {
        if (row.mood != current_mood)
            continue;
        std::vector<QString> available;
        std::copy_if(row.candidates.begin(), row.candidates.end(), std::back_inserter(available),
                     [this](const QString &name) { return animation_available(name); });
        if (!available.empty())
            start_activity(platform::random().pick(available), row.duration);
        // Each mood has one row, so the search ends here even if the pet has none of the
        // candidates; its current activity then simply goes on.
        return;
    }
}

// Returns whether the activity started. A refusal leaves the current activity, its timer and the
// state as they were, but a leap or meeting has already been dropped by then.
bool BehaviorManager::start_activity(const QString &activity_name, int duration, bool loop)
{
    // Whatever starts now replaces a leap or a meeting under way.
    leap.reset();
    meeting.reset();
    // Walking is an activity name, not an animation name: the pet type supplies the picture, which
    // loops whatever the caller passed, and availability is not checked.
    if (activity_name == WALK) {
        current_activity = WALK;
        activity_timer = 0;
        activity_duration = duration;
        state = ACTIVITY;
        pet.sprite_manager().set_animation(pet_type.walk_animation_name(), true);
        return true;
    }
    if (!animation_available(activity_name)) {
        debug_line(QStringLiteral("⚠️ Animation '%1' not available for current cat").arg(activity_name));
        return false;
    }
    current_activity = activity_name;
    activity_timer = 0;
    activity_duration = duration;
    state = ACTIVITY;
    pet.sprite_manager().set_animation(activity_name, loop);
    debug_line(QStringLiteral("%1 Activity: %2 for %3ms (mood: %4)")
                   .arg(activity_emoji(activity_name), activity_name)
                   .arg(duration)
                   .arg(current_mood));
    return true;
}

void BehaviorManager::update_activity()
{
    activity_timer += TICK_MS;
    if (activity_timer >= activity_duration)
        end_activity();
}

// Clearing the activity is what lets tick() choose again, and the zeroed wander_timer makes the
// pet rest for a full wait before it does.
void BehaviorManager::end_activity()
{
    current_activity.reset();
    leap.reset();
    meeting.reset();
    state = IDLE;
    pet.sprite_manager().set_animation(config::IDLE_ANIMATION_NAME, true);
    wander_timer = 0;
}

// Unlike end_activity(), this also drops flight and targets, but it leaves the animation and
// wander_timer alone.
void BehaviorManager::stop_all_activities()
{
    state = IDLE;
    current_activity.reset();
    target_x.reset();
    target_y.reset();
    leap.reset();
    meeting.reset();
    is_flying = false;
    flight_timer = 0;
    debug_line(QStringLiteral("All activities stopped for pet switch"));
}

bool BehaviorManager::animation_available(const QString &name) const
{
    return pet_type.has_animation(name);
}

// A range turned inside out yields its middle without a random draw: low 10 and high 4 give 10 +
// (-6) / 2 = 7. Both ends are whole numbers, and the halving rounds towards low.
int BehaviorManager::draw_whole(int low, int high)
{
    if (high < low)
        return low + (high - low) / 2;
    return platform::random().between(low, high);
}
