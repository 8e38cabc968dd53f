// Construction, timers, painting, mouse input and closing of the pet window.
#include "pippaloo.h"

#include "pet_menu.h"
#include "pet_owner.h"

#include "behavior/behavior_manager.h"
#include "catalogue/config.h"
#include "catalogue/picture_shape.h"
#include "catalogue/sprite_manager.h"
#include "environment/fullscreen_room.h"
#include "objects/desktop_item.h"
#include "objects/particle_effect.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "persistence/progression.h"
#include "platform/floating_surface.h"
#include "platform/output.h"
#include "platform/qt_version.h"
#include "platform/seams.h"
#include "platform/window_system.h"
#include "ui/debug_overlay.h"
#include "ui/pet_info_window.h"
#include "ui/settings_dialog.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

using platform::print_line;

constexpr int PROGRESSION_TICK_MS = 60000;
constexpr double PAT_MAX_SECONDS = 0.3;
constexpr int PAT_MAX_DISTANCE = 10;

} // namespace

Pippaloo::Pippaloo(PetOwner &owner, const PetTypeEntry &pet_type)
    : owner_(owner), menu_(std::make_unique<PetMenu>(*this))
{
    take_type(pet_type);
    if (progression_->check_daily_bonus())
        show_notification("Daily Bonus!", "+100 XP, +50 Coins!");

    read_display_switches(preferences::load_preferences());

    if (config::DEBUG_MODE)
        debug_overlay_ = new DebugOverlay(*behavior_manager_);

    init_ui();
    setup_timers();
}

Pippaloo::~Pippaloo()
{
    owner_.heartbeat().leave(*this);
    if (debug_overlay_)
        delete debug_overlay_;
}

void Pippaloo::take_type(const PetTypeEntry &pet_type)
{
    pet_type_ = &pet_type;
    stats_ = std::make_unique<PetStats>(free_record_key(pet_type.key));
    progression_ = std::make_unique<ProgressionSystem>(pet_type.key);
    apply_window_size(window_size_for(pet_type));
    frame_group_ = pet_type.key + QLatin1Char('@') + QString::number(window_size_);
    sprite_manager_ = std::make_unique<SpriteManager>(pet_type, window_size_);
    behavior_manager_ = std::make_unique<BehaviorManager>(*this, owner_.heartbeat().world());
}

void Pippaloo::show_notification(const QString &title, const QString &message)
{
    print_line("[" + title + "] " + message);
}

void Pippaloo::read_display_switches(const JsonRecord &preferences)
{
    show_stats_ = json_value::boolean(preferences, "show_stats", false);
    enable_particles_ = json_value::boolean(preferences, "enable_particles", true);
}

void Pippaloo::apply_settings()
{
    read_display_switches(preferences::load_preferences());
    // The overlay may have been switched on or off: its bars join or leave
    // the shape now, not at the next change of picture.
    overlay_shape_ = stats_overlay_shape();
    painted_frame_ = -1;
    show_frame();
    if (info_window_) // it may show a new name
        info_window_->update();
}

void apply_saved_settings_to_every_pet()
{
    config::apply_stored_settings(preferences::load_preferences());
    for (Pippaloo *pet : ACTIVE_PETS)
        pet->apply_settings();
}

void Pippaloo::init_ui()
{
    setWindowTitle("Pippaloo");
    move(start_position(window_size_));
    surface_ = platform::make_floating_surface(*this, platform::FloatingLayer::Pet);
    // Shaped before it is first shown, so no square ever flashes on screen.
    overlay_shape_ = stats_overlay_shape();
    show_frame();
}

void Pippaloo::show_frame()
{
    const SpriteManager::Picture &picture = sprite_manager_->current_picture();
    const picture_shape::Shape &shape = picture.shape;
    platform::SurfaceFrame frame;
    frame.group = frame_group_;
    frame.key = picture.name;
    if (show_stats_) {
        const std::array<int, 3> fills = bar_fills();
        frame.key += QStringLiteral("/bars %1 %2 %3").arg(fills[0]).arg(fills[1]).arg(fills[2]);
    }
    // Most of the time no bars show: the shared shape goes as it is, with no
    // new region made for every frame.
    frame.shape = overlay_shape_.isEmpty() ? shape.region : shape.region + overlay_shape_;
    frame.translucent = show_stats_ || shape.translucent; // the overlay's track is translucent
    frame.picture = [this](double scale, bool solid_only) {
        return picture_shape::drawn(size(), scale, solid_only, [this](QPainter &painter) { draw_frame(painter); });
    };
    surface_->show_frame(frame);
}

void Pippaloo::apply_window_size(int size)
{
    window_size_ = size;
    setFixedSize(size, size);
}

int Pippaloo::window_size_for(const PetTypeEntry &pet_type)
{
    return pet_type.is_bird() ? config::SPRITE_WIDTH * 2 : config::WINDOW_WIDTH;
}

QPoint Pippaloo::start_position(int window_size)
{
    // The screen's own origin is deliberately not added: the first pet always
    // starts relative to the primary screen's size.
    const QRect screen = platform::desktop().primary_screen_geometry();
    return {screen.width() - window_size - 50, screen.height() - window_size - 100};
}

void Pippaloo::setup_timers()
{
    connect(&progression_timer_, &QTimer::timeout, this, &Pippaloo::passive_progression_gain);
    progression_timer_.start(PROGRESSION_TICK_MS);
    owner_.heartbeat().join(*this);
}

void Pippaloo::run_behaviour_ticks(int ticks, const World &world)
{
    if (dragging_)
        return; // a held pet neither falls nor chooses
    // Hidden for a fullscreen window, or about to be: time runs on, but the
    // pet stays where it was. It holds still from the first look that knows
    // of the fullscreen window, before the look that hides it, so that it
    // never rides the window it stands on up as the window fills the screen.
    const bool making_room =
        making_room_ || FullscreenRoom(world.screens, world.fullscreen_windows, config::HIDE_OVER_FULLSCREEN)
                            .hides(geometry(), false);
    if (making_room) {
        for (int tick = 0; tick < ticks; ++tick) {
            behavior_manager_->update_mood();
            behavior_manager_->apply_time_based_behavior();
        }
    } else {
        behavior_manager_->update(world, ticks);
    }
    stats_->update(); // on its own clock, whatever the number of ticks
}

PetPlace Pippaloo::place() const
{
    PetPlace place;
    place.geometry = pet_geometry();
    place.type_key = pet_type_->key;
    place.pet = static_cast<const PetHost *>(this);
    place.animal_type = behavior_manager_->animal_type;
    place.can_walk = pet_type_->can_walk;
    place.footing = behavior_manager_->footing();
    // A held pet does not meet, nor one hidden for a fullscreen window, whose
    // engine is paused: its engine knows neither.
    place.free = behavior_manager_->free_to_meet() && !dragging_ && !making_room_;
    if (behavior_manager_->meeting)
        place.meeting_with = behavior_manager_->meeting->partner_id;
    return place;
}

bool Pippaloo::moves_every_tick() const
{
    const auto item_moves = [](const std::unique_ptr<DesktopItem> &item) { return item->is_moving(); };
    // A thrown toy is watched on every tick, so the pet runs for it at once.
    if (making_room_)
        return false;
    return dragging_ || behavior_manager_->is_moving() || std::any_of(items_.begin(), items_.end(), item_moves);
}

int Pippaloo::ticks_until_due() const
{
    return behavior_manager_->ticks_until_due();
}

void Pippaloo::step_frame()
{
    sprite_manager_->next_frame();
}

bool Pippaloo::next_frame_changes_picture() const
{
    return sprite_manager_->current_movie || sprite_manager_->next_frame_changes_picture();
}

void Pippaloo::show_changes()
{
    // A repaint of an unchanged picture is pure waste: ask for one only when
    // something the window draws has changed.
    SpriteManager &sprites = *sprite_manager_;
    const bool bars_changed = show_stats_ && bar_fills() != painted_bars_;
    if (!sprites.current_movie && sprites.current_animation == painted_animation_ &&
        sprites.current_frame == painted_frame_ && sprites.flipped == painted_flipped_ && !bars_changed)
        return;
    painted_animation_ = sprites.current_animation;
    painted_frame_ = sprites.current_frame;
    painted_flipped_ = sprites.flipped;
    if (bars_changed) {
        painted_bars_ = bar_fills();
        overlay_shape_ = stats_overlay_shape();
    }
    show_frame();
}

QRegion Pippaloo::stats_overlay_shape()
{
    if (!show_stats_)
        return {};
    // The overlay's bars belong to the shape too.
    QImage overlay(size(), QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    draw_stats_overlay(painter);
    painter.end();
    return picture_shape::opaque_region(overlay);
}

void Pippaloo::paintEvent(QPaintEvent *)
{
    // The overlay's track is translucent; the pets' own pictures seldom are.
    const bool solid_only =
        !platform::window_system().compositing() && (show_stats_ || sprite_manager_->current_shape().translucent);
    picture_shape::paint_window(*this, solid_only, [this](QPainter &painter) { draw_frame(painter); });
}

void Pippaloo::draw_frame(QPainter &painter)
{
    // The window is the manager's square, so its picture lands centred.
    sprite_manager_->draw_current(painter);
    if (show_stats_)
        draw_stats_overlay(painter);
}

bool Pippaloo::counts_as_pat(double held_seconds, int manhattan_distance)
{
    return held_seconds < PAT_MAX_SECONDS && manhattan_distance < PAT_MAX_DISTANCE;
}

void Pippaloo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    click_start_time_ = platform::clock().now_seconds();
    click_start_pos_ = platform::global_point(*event);
    dragging_ = true;
    // Picked up, it leaves a meeting; its partner is told on the next beat.
    behavior_manager_->leave_meeting();
    drag_position_ = platform::global_point(*event) - frameGeometry().topLeft();
    const bool has_pickup = pet_type_->has_animation("pickup");
    sprite_manager_->set_animation(has_pickup ? QStringLiteral("pickup") : config::DRAG_ANIMATION_NAME);
    event->accept();
}

void Pippaloo::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    move(platform::global_point(*event) - drag_position_);
    surface_->raise();
    event->accept();
}

void Pippaloo::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && double_click_reaction_) {
        // The release that ends a double-click leaves its reaction playing;
        // the reaction returns to idle by itself when it has run once.
        double_click_reaction_ = false;
        dragging_ = false;
        event->accept();
    } else if (event->button() == Qt::LeftButton) {
        const double held = platform::clock().now_seconds() - click_start_time_;
        const int distance = (platform::global_point(*event) - click_start_pos_).manhattanLength();
        dragging_ = false;
        sprite_manager_->set_animation(config::IDLE_ANIMATION_NAME);
        if (counts_as_pat(held, distance))
            pet_animal();
        else
            behavior_manager_->let_go();
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        event->accept();
        show_context_menu(platform::global_point(*event));
    }
}

bool Pippaloo::event(QEvent *event)
{
    if (!is_input(event->type()))
        return QWidget::event(event);
    // The ticks a resting pet slept through happened before what the user
    // does now; afterwards the pet may move and want every tick.
    Heartbeat &heartbeat = owner_.heartbeat();
    heartbeat.catch_up(*this);
    const bool handled = QWidget::event(event);
    heartbeat.replan(*this);
    return handled;
}

bool Pippaloo::is_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

void Pippaloo::close_application()
{
    owner_.close_pet(*this);
}

void Pippaloo::show_context_menu(const QPoint &global_position)
{
    menu_->show(global_position);
}

void Pippaloo::save_state()
{
    // Queued: every pet's state goes to disk in one save on the way out.
    stats_->save_soon();
    progression_->save_progression_soon();
}

void Pippaloo::keep_belongings_on_screen()
{
    for (const auto &item : items_)
        item->keep_on_screen();
    if (info_window_)
        info_window_->keep_on_screen();
}

void Pippaloo::closeEvent(QCloseEvent *event)
{
    // A pet is closed only by its owner, when the user asks or the program
    // ends; a close from outside would end a pet, or with the last one the
    // program.
    refuse_closes_from_outside(*event);
}

void Pippaloo::retire()
{
    save_state();
    owner_.heartbeat().leave(*this);
    progression_timer_.stop();
    hide();
    if (debug_overlay_)
        debug_overlay_->close();
    if (info_window_)
        info_window_->close();
    for (const auto &item : items_)
        item->close();
    for (const auto &particle : particles_)
        if (particle)
            particle->close();
}

void Pippaloo::show_settings()
{
    SettingsDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        apply_saved_settings_to_every_pet();
}

void Pippaloo::show_pet_info()
{
    config::debug_line("show_pet_info called");
    try {
        info_window_.reset(); // the new card takes the old one's place beside the pet
        info_window_ = std::make_unique<PetInfoWindow>(*this);
        info_window_->show();
        config::debug_line("Pet info window created and shown");
    } catch (const std::exception &error) {
        print_line(QString("Error showing pet info: ") + error.what());
        std::fprintf(stderr, "%s\n", error.what());
    }
}
