// Care actions and their rewards: passive income, petting, feeding, hearts,
// the stats overlay and the double-click reaction.
#include "pippaloo.h"

#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "objects/particle_effect.h"
#include "persistence/pet_stats.h"
#include "persistence/progression.h"
#include "platform/seams.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

struct Reward {
    int xp;
    int coins;
};
constexpr Reward PASSIVE_REWARD{2, 4};
constexpr Reward PAT_REWARD{15, 20};
constexpr Reward FEED_REWARD{25, 32};

constexpr int HAPPY_MS = 1000;
constexpr int EATING_MS = 2000;
constexpr int FEED_HEART_DELAY_MS = 1000;

struct OverlayRow {
    // Which stat the bar shows, as a pointer to member, so that measuring and drawing the bars
    // share one table.
    double PetStats::*stat;
    QColor colour;
};
const OverlayRow OVERLAY_ROWS[] = {
    {&PetStats::hunger, QColor(255, 165, 0)},
    {&PetStats::happiness, QColor(255, 105, 180)},
    {&PetStats::energy, QColor(100, 200, 100)},
};
constexpr int BAR_X = 5;
constexpr int BAR_TOP = 5;
// From the top of one bar to the top of the next: with bars 4 high, 2 pixels stay free between
// them.
constexpr int BAR_SPACING = 6;
constexpr int BAR_WIDTH = 40;
constexpr int BAR_HEIGHT = 4;

} // namespace

void Pippaloo::level_up_notice(bool level_rose)
{
    if (level_rose)
        show_notification("Level Up!", QString("Now Level %1!").arg(progression_->level()));
}

void Pippaloo::reward(int xp, int coins)
{
    level_up_notice(progression_->add_reward(xp, coins));
}

void Pippaloo::passive_progression_gain()
{
    level_up_notice(progression_->add_reward_soon(PASSIVE_REWARD.xp, PASSIVE_REWARD.coins));
}

void Pippaloo::play_then_idle(const QString &animation, int milliseconds)
{
    // A pet type without the animation keeps its present one, and no return to idle is scheduled.
    if (!pet_type_->has_animation(animation))
        return;
    sprite_manager_->set_animation(animation);
    // Acts on whichever sprite manager the window has when it fires.
    QTimer::singleShot(milliseconds, this,
                       [this] { sprite_manager_->set_animation(config::IDLE_ANIMATION_NAME); });
}

void Pippaloo::pet_animal()
{
    if (!stats_->pet())
        return;
    reward(PAT_REWARD.xp, PAT_REWARD.coins);
    play_then_idle("happy", HAPPY_MS);
    spawn_particle("heart");
}

void Pippaloo::feed_pet()
{
    if (!stats_->feed())
        return;
    reward(FEED_REWARD.xp, FEED_REWARD.coins);
    play_then_idle("eating", EATING_MS);
    QTimer::singleShot(FEED_HEART_DELAY_MS, this, [this] { spawn_particle("heart"); });
}

void Pippaloo::spawn_particle(const QString &particle_type)
{
    if (!enable_particles_)
        return;
    // Starts at the middle of the window's width, a quarter of the way down: for a 96 x 96 window
    // at (100, 200), at (148, 224).
    particles_.push_back(new ParticleEffect(x() + width() / 2, y() + height() / 4, particle_type));
    // Finished particles leave the list only here, when another is added. The new one takes the
    // same test, so it stays listed only if it is already visible.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const QPointer<ParticleEffect> &particle) {
                                        // The null test must come first, since the other two use
                                        // the particle.
                                        return !particle || particle->isHidden() || !particle->isVisible();
                                    }),
                     particles_.end());
}

int Pippaloo::stats_bar_fill(double value)
{
    // Rounds down to whole pixels, one for each 2.5 points: 50 gives 20, 99 gives 39, and 2 gives
    // 0. Expects a value from 0 to 100.
    return int(value / 100.0 * BAR_WIDTH);
}

std::array<int, 3> Pippaloo::bar_fills() const
{
    // Stops the build if a row is added to the table without widening the array here and in the
    // declaration.
    static_assert(std::size(OVERLAY_ROWS) == std::tuple_size_v<std::array<int, 3>>, "one fill per bar");
    std::array<int, 3> fills{};
    // Uses the same rounding as draw_stats_overlay, so equal results mean bars that look the same.
    for (std::size_t row = 0; row < fills.size(); ++row)
        fills[row] = stats_bar_fill((*stats_).*OVERLAY_ROWS[row].stat);
    return fills;
}

void Pippaloo::draw_stats_overlay(QPainter &painter)
{
    int row = 0;
    for (const OverlayRow &overlay : OVERLAY_ROWS) {
        const int y = BAR_TOP + BAR_SPACING * row++;
        // The dark track goes down first at full width; the coloured part then covers it from the
        // left.
        painter.fillRect(BAR_X, y, BAR_WIDTH, BAR_HEIGHT, QColor(50, 50, 50, 150));
        const int fill = stats_bar_fill((*stats_).*overlay.stat);
        if (fill > 0)
            painter.fillRect(BAR_X, y, fill, BAR_HEIGHT, overlay.colour);
    }
}

// Plays one of three reactions at random. Unlike play_then_idle it sets no timer: the return to
// idle is a callback handed to the sprite manager.
void Pippaloo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    static const std::vector<QString> reactions{"excited", "dance", "surprised"};
    const QString reaction = platform::random().pick(reactions);
    // The release that follows a double-click sets "idle" at once; the window
    // holds the reaction through that release (see mouseReleaseEvent).
    sprite_manager_->set_animation(reaction, false,
                                   [this] { sprite_manager_->set_animation(config::IDLE_ANIMATION_NAME); });
    // Stays false for a pet type that lacks the chosen animation, as there is then no reaction to
    // hold through the release.
    double_click_reaction_ = pet_type_->has_animation(reaction);
    event->accept();
}
