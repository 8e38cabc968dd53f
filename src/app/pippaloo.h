// The pet window: one animal on the desktop in a small frameless, translucent,
// always-on-top window. It owns everything that belongs to that animal and
// turns mouse input into dragging, petting and the context menu.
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
class CustomMenu;
class ParticleEffect;
class PetInfoWindow;
class PetStats;
class ProgressionSystem;
class SpriteManager;
class SystemTrayManager;

class Pippaloo : public QWidget, public PetHost, public HeartbeatClient {
    Q_OBJECT

public:
    // Builds a pet window of the given type; its creator shows it.
    explicit Pippaloo(const PetTypeEntry &pet_type);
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
    void run_behaviour_ticks(int ticks) override;
    bool moves_every_tick() const override;
    int ticks_until_due() const override;
    void step_frame() override;
    bool next_frame_changes_picture() const override;
    void show_changes() override;

    BehaviorManager &behavior_manager() { return *behavior_manager_; }
    int window_size() const { return window_size_; }
    bool is_dragging() const { return dragging_; }
    const std::vector<std::unique_ptr<Pippaloo>> &companion_pets() const { return companion_pets_; }
    PetInfoWindow *info_window() const { return info_window_.get(); }
    void set_tray_manager(std::unique_ptr<SystemTrayManager> tray);

    // Care (pet_care.cpp)
    void passive_progression_gain();
    void pet_animal();
    void feed_pet();
    void spawn_particle(const QString &particle_type = QStringLiteral("heart"));

    // Context menu and unlock flow (pet_menu.cpp)
    void show_context_menu(const QPoint &global_position);
    void show_settings();
    void show_pet_info();

    // Switching, companions and items (pet_switching.cpp)
    void change_cat(const QString &cat_type);
    // A companion of the type chosen last, or of the given type.
    Pippaloo *spawn_companion_pet();
    Pippaloo *spawn_companion_pet(const PetTypeEntry &pet_type);
    void spawn_item(const QString &file_name, const QString &kind, const QString &subfolder);
    // The stats record this pet takes for an animal of the given type: its
    // own, never one another open pet of that type keeps (pet_records).
    QString free_record_key(const QString &type_key) const;

    void close_application();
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
    // Where a companion of the given side opens beside its opener: on the
    // side with room, level with the opener's feet, on the opener's screen,
    // never over the opener where the screen is wide enough for both.
    static QPoint companion_position(const QRect &opener, int size, const QRect &screen);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void init_ui();
    void setup_timers();
    void draw_stats_overlay(QPainter &painter);
    QRegion stats_overlay_shape();
    // How far the stats overlay's bars are filled now.
    std::array<int, 3> bar_fills() const;
    // The events by which the user acts on the pet (a drag's moves only
    // carry the window).
    static bool is_input(QEvent::Type type);
    // The line a spawned bed or meal stands on.
    int item_floor() const;
    void set_shape(const QRegion &sprite_shape);
    void apply_window_size(int size);
    void level_up_notice(bool level_rose);
    void reward(int xp, int coins);
    void play_then_idle(const QString &animation, int milliseconds);
    void read_display_switches(const JsonRecord &preferences);
    void tear_down();

    // Menu builders (pet_menu.cpp)
    CustomMenu *new_menu();
    // `back` runs when the user leaves the menu with Left, for its parent.
    void run_menu(CustomMenu *menu, const QPoint &position, const std::function<void()> &back = {});
    void run_submenu(const std::function<void(CustomMenu *)> &fill, const std::function<void()> &back);
    std::function<void()> after_menu(std::function<void()> action);
    void show_pet_rows(const std::vector<std::pair<QString, QString>> &pets, const std::function<void()> &back);
    void show_items_menu();
    void show_toys_menu();
    void show_beds_menu();
    void show_pet_menu();
    void show_cats_menu();
    void show_basic_cats();
    void show_special_cats();
    void show_horses_menu();
    void show_cows_menu();
    void show_birds_menu();
    void add_item_to_menu(CustomMenu *menu, const QString &display_name, const QString &item_id,
                          const QString &kind, const QString &subfolder);
    void try_unlock_and_spawn(const QString &item_id, const QString &display_name, const QString &kind,
                              const QString &subfolder);
    void add_pet_to_menu(CustomMenu *menu, const QString &pet_id, const QString &pet_name);
    void try_unlock_pet(const QString &pet_id, const QString &pet_name);

    bool dragging_ = false;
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
    std::unique_ptr<SpriteManager> sprite_manager_;
    std::unique_ptr<BehaviorManager> behavior_manager_;
    QPointer<DebugOverlay> debug_overlay_;
    QString platform_;
    // A child of the window, as a member: it stops with it.
    QTimer progression_timer_{this};
    std::unique_ptr<PetInfoWindow> info_window_;
    std::vector<std::unique_ptr<Pippaloo>> companion_pets_;
    std::unique_ptr<SystemTrayManager> tray_manager_;
    std::function<void()> pending_menu_choice_;
    QPoint main_menu_position_;
    QPoint next_menu_position_;
    // What the last paint showed; a tick repaints only when this changes.
    QString painted_animation_;
    int painted_frame_ = -1;
    bool painted_flipped_ = false;
    std::array<int, 3> painted_bars_{-1, -1, -1};
    QRegion overlay_shape_; // the stats overlay's part of the window's shape
};

// The open pet windows; the close that empties it ends the program.
extern std::vector<Pippaloo *> ACTIVE_PETS;

// After the settings were saved (from any pet's menu or the tray): puts them
// in force for the whole program and every open pet at once.
void apply_saved_settings_to_every_pet();
