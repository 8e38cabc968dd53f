// The pet window: one animal on the desktop in a small frameless, translucent,
// always-on-top window. It owns everything that belongs to that animal and
// turns mouse input into dragging, petting and the context menu; its owner
// (PetOwner) opens and closes it.
#pragma once

#include "app/heartbeat.h"
#include "behavior/pet_host.h"
#include "persistence/json_file.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class BehaviorManager;
class DebugOverlay;
class DesktopItem;
class ParticleEffect;
class PetInfoWindow;
class PetMenu;
class PetOwner;
class PetStats;
class ProgressionSystem;
class SpriteManager;
namespace platform {
class FloatingSurface;
}

class Pippaloo : public QWidget, public PetHost, public HeartbeatClient {
    Q_OBJECT

public:
    // Builds a pet window of the given type for its owner, which shows it.
    Pippaloo(PetOwner &owner, const PetTypeEntry &pet_type);
    ~Pippaloo() override;

    // PetHost
    const PetTypeEntry &pet_type() const override { return *pet_type_; }
    QRect pet_geometry() const override { return QRect(x(), y(), width(), height()); }
    void move_pet(int x, int y) override { move(x, y); }
    double velocity_y() const override { return velocity_y_; }
    void set_velocity_y(double velocity) override { velocity_y_ = velocity; }
    SpriteManager &sprite_manager() override { return *sprite_manager_; }
    PetStats &stats() override { return *stats_; }
    ProgressionSystem &progression() override { return *progression_; }
    const std::vector<DesktopItem *> &items() const override { return item_list_; }
    void show_notification(const QString &title, const QString &message) override;

    // HeartbeatClient
    void run_behaviour_ticks(int ticks, const World &world) override;
    PetPlace place() const override;
    bool moves_every_tick() const override;
    int ticks_until_due() const override;
    void step_frame() override;
    bool next_frame_changes_picture() const override;
    void show_changes() override;

    BehaviorManager &behavior_manager() { return *behavior_manager_; }
    int window_size() const { return window_size_; }
    bool is_dragging() const { return dragging_; }
    // Out of sight while a fullscreen window covers its screen: its moods,
    // the time of day and its stats run on, but it stays where it is, so it
    // comes back where it was (a window it stood on is covered meanwhile).
    void set_making_room(bool making_room) { making_room_ = making_room; }
    bool making_room() const { return making_room_; }
    // The hearts still rising beside it.
    const std::vector<QPointer<ParticleEffect>> &hearts() const { return particles_; }
    PetInfoWindow *info_window() const { return info_window_.get(); }

    // Care (pet_care.cpp)
    void passive_progression_gain();
    void pet_animal();
    void feed_pet();
    void spawn_particle(const QString &particle_type = QStringLiteral("heart"));

    // The context menu (PetMenu), the settings dialog and the info card.
    void show_context_menu(const QPoint &global_position);
    void show_settings();
    void show_pet_info();

    // Switching, companions and items (pet_switching.cpp)
    void change_cat(const QString &cat_type);
    // A companion of the type chosen last, or of the given type, opened by
    // the owner beside this pet.
    Pippaloo *spawn_companion_pet();
    Pippaloo *spawn_companion_pet(const PetTypeEntry &pet_type);
    void spawn_item(const QString &file_name, const QString &kind, const QString &subfolder);
    // The stats record this pet takes for an animal of the given type: its
    // own, never one another open pet of that type keeps (pet_records).
    QString free_record_key(const QString &type_key) const;

    // Asks the owner to close this pet for good.
    void close_application();
    // Leaves the desktop for good, as the owner closes it: its state is
    // queued for saving, it stops, and it hides with its items and hearts.
    void retire();
    // Queues this pet's stats and the progression as they are now, to be
    // saved with every other pet's (see ChangeQueue::submit_soon).
    void save_state();
    // After the screens changed: brings this pet's items and card back onto
    // a screen (the pet itself follows on its next tick).
    void keep_belongings_on_screen();
    // Takes the stored overlay and particle switches and the animation speed
    // in force now.
    void apply_settings();

    // Press-and-release judged as a pat rather than a drag: quick and nearly still.
    static bool counts_as_pat(double held_seconds, int manhattan_distance);
    // Pixels of a stats overlay bar filled for a stat from 0 to 100.
    static int stats_bar_fill(double value);
    // Top-left of a new window of the given side on the primary screen.
    static QPoint start_position(int window_size);
    // Side of the square window of a pet type: small for birds.
    static int window_size_for(const PetTypeEntry &pet_type);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Where a surface of its own shows the pet, it follows the widget.

private:
    // What the constructor and a switch share: the window becomes an animal
    // of that type, with its record, progression, pictures and engine.
    void take_type(const PetTypeEntry &pet_type);
    void init_ui();
    void setup_timers();
    void draw_stats_overlay(QPainter &painter);
    // The picture and the stats overlay, as a frame is drawn.
    void draw_frame(QPainter &painter);
    QRegion stats_overlay_shape();
    // How far the stats overlay's bars are filled now.
    std::array<int, 3> bar_fills() const;
    // The events by which the user acts on the pet (a drag's moves only
    // carry the window).
    static bool is_input(QEvent::Type type);
    // The line a spawned bed or meal stands on.
    int item_floor() const;
    // Hands the surface the frame the window shows now.
    void show_frame();
    void apply_window_size(int size);
    void level_up_notice(bool level_rose);
    void reward(int xp, int coins);
    void play_then_idle(const QString &animation, int milliseconds);
    void read_display_switches(const JsonRecord &preferences);

    PetOwner &owner_;
    bool dragging_ = false;
    bool making_room_ = false;
    bool double_click_reaction_ = false;
    QPoint drag_position_;
    double click_start_time_ = 0;
    QPoint click_start_pos_;
    const PetTypeEntry *pet_type_;
    double velocity_y_ = 0;
    std::vector<std::unique_ptr<DesktopItem>> items_;
    std::vector<DesktopItem *> item_list_; // items_ as the engine reads them
    std::vector<QPointer<ParticleEffect>> particles_;
    std::unique_ptr<PetStats> stats_;
    std::unique_ptr<ProgressionSystem> progression_;
    bool show_stats_ = false;
    bool enable_particles_ = true;
    int window_size_ = 96;
    QString frame_group_; // the frames its windows share: its animal at its size
    std::unique_ptr<SpriteManager> sprite_manager_;
    std::unique_ptr<BehaviorManager> behavior_manager_;
    QPointer<DebugOverlay> debug_overlay_;
    // A child of the window, as a member: it stops with it.
    QTimer progression_timer_{this};
    std::unique_ptr<PetInfoWindow> info_window_;
    std::unique_ptr<PetMenu> menu_;
    // What the last paint showed; a tick repaints only when this changes.
    QString painted_animation_;
    int painted_frame_ = -1;
    bool painted_flipped_ = false;
    std::array<int, 3> painted_bars_{-1, -1, -1};
    QRegion overlay_shape_; // the stats overlay's part of the window's shape
    std::unique_ptr<platform::FloatingSurface> surface_;
};

// After the settings were saved (from any pet's menu or the tray): puts them
// in force for the whole program and every open pet at once.
void apply_saved_settings_to_every_pet();
