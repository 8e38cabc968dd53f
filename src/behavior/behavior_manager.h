// The life of one pet, advanced once per 50 ms tick: moods and the time of
// day, reactions to items and the cursor, gravity or flight, the choice and
// timing of activities, walks, and the desktop's bounds. It knows the
// desktop only by the World it is handed, and moves its pet's window once
// for all the ticks it runs together. One class, its operations split over
// the behavior_*.cpp files by concern.
#pragma once

#include "environment/world.h"
#include "meeting.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class DesktopItem;
class PetHost;
struct PetTypeEntry;

class BehaviorManager {
public:
    // Every engine time advances by this much per call of update().
    static constexpr int TICK_MS = 50;

    // Lives by the pet's own type, as it is when the engine is built; starts
    // nothing. It reads the world it is handed until it is handed another,
    // so the world must outlive it (the heartbeat's does).
    BehaviorManager(PetHost &pet, const World &world);
    BehaviorManager(const BehaviorManager &) = delete;
    BehaviorManager &operator=(const BehaviorManager &) = delete;

    // Runs that many behaviour ticks in a row in the world of this beat, the
    // pet taken from where its window is; then the window moves once, to
    // where the ticks left the pet.
    void update(const World &world, int ticks = 1);
    // The world it was handed last.
    const World &world() const { return *world_; }
    // Where the pet is: inside update(), where its ticks have taken it so
    // far; otherwise where its window is.
    QRect geometry() const;

    // For the program's heartbeat, which lets a pet at rest sleep: whether
    // the pet moves on every tick (walking, leaping, flying or falling), and
    // how many ticks may pass before something is due (a mood change, the
    // end of an activity, a decision) when it does not. Ticks that pass
    // unseen are run together later.
    bool is_moving() const;
    int ticks_until_due() const;

    // Moods, time of day and the activity record (behavior_core.cpp).
    void update_mood();
    void apply_time_based_behavior();
    void trigger_mood_animation();
    // False, with nothing changed, when the pet type lacks the animation.
    bool start_activity(const QString &activity_name, int duration, bool loop = true);
    void update_activity();
    void end_activity();
    void stop_all_activities();

    // Standing, falling and staying on the desktop (behavior_ground.cpp).
    void update_screen_geometry();
    bool is_on_ground() const;
    void apply_gravity();
    void check_screen_bounds();
    // The middle of the pet's lowest row of pixels: it picks the screen under the pet.
    QPoint foot() const;
    // Where the pet's bottom rests when nothing else holds it.
    int ground_line() const;

    // What an idle pet does next, per species (behavior_choosers.cpp).
    void update_activities();
    void update_cat_activities(double choice, const QStringList &available_anims);
    void update_horse_activities(double choice, const QStringList &available_anims);
    void update_cow_activities(double choice, const QStringList &available_anims);
    void update_bird_activities(double choice, const QStringList &available_anims);

    // Walks along the ground and leaps onto window edges (behavior_walking.cpp).
    void start_wandering();
    void jump_to_surface(const Surface &surface);
    void update_walking_activity();

    // Birds (behavior_flying.cpp). A flight that ends where nothing holds
    // the bird leaves it hovering on its wings; at its next decision it
    // glides to the nearest perch or onto the line below it.
    void start_flying();
    void fly_to_perch(const Perch &perch);
    void glide_to_a_hold();
    // After the user lets go of the pet: a bird, caught in flight or not,
    // glides at once to the nearest perch or line below it unless something
    // holds it where it is; gravity brings the others down.
    void let_go();
    void update_flying();
    // Ends the flight where the bird is, on `perch` when it has landed on one.
    void stop_flying(const std::optional<WindowInfo> &perch = std::nullopt);
    // Whether something holds the bird where it is: the perch it landed on,
    // a window's top edge, the ground, or the spot where it last took its
    // standing pose (the rim of a bed).
    bool is_held() const;

    // The person's absence (behavior_napping.cpp). Told that the person went
    // away, the pet grows sleepy and lies down once a fall, a leap or a
    // flight has ended, and sleeps for as long as the absence lasts; told
    // that the person is back, a pet that sleeps wakes and greets.
    void person_went_away();
    void person_came_back();
    // Whether its nap is under way: the nap's pose is the activity and shows.
    bool naps() const;
    bool person_away = false;

    // The cursor and the pet's desktop items (behavior_reactions.cpp).
    void check_cursor_interaction();
    void check_item_interactions();
    // Whether a play with a toy the person put down at `handled_at` (wall
    // seconds) pays at `now`: play pays when the person plays, so only
    // within a minute of that, and once for each placing or throw
    // (`paid_handling`: the handling a play was last paid for).
    static bool toy_play_pays(double handled_at, std::optional<double> paid_handling, double now);

    // Meetings with other pets (behavior_meeting.cpp), which their planner
    // arranges from the world of a beat: what the pet stands on, whether
    // nothing keeps it from a meeting, and the meeting itself. A meeting
    // ends by itself when its time is up, when the pet is carried off the
    // surface it met on, or when the person goes away; meet() refuses,
    // changing nothing, a pet that is not free or no longer stands there.
    Footing footing() const;
    bool free_to_meet() const;
    bool meet(const MeetingRole &role);
    void leave_meeting();
    // A hovering bird comes down beside a resting bird of the world in
    // sight rather than straight below it, so that the two may meet; false
    // when none is in sight.
    bool land_beside_a_bird();
    // The meeting under way, if any.
    std::optional<MeetingRole> meeting;

    PetHost &pet;
    const PetTypeEntry &pet_type;
    QString state = QStringLiteral("idle");  // "idle", "activity", "walk" or "flying"
    std::optional<QString> current_activity; // an animation name, or "walk"
    int activity_timer = 0;                  // milliseconds
    int activity_duration = 0;
    int wander_timer = 0;
    int cursor_interaction_timer = 0;
    std::optional<int> target_x; // where the window's top-left corner is headed
    std::optional<int> target_y;
    // A leap under way: an arc from one top-left corner to another, over a
    // number of ticks; gravity leaves the pet alone meanwhile.
    struct Leap {
        QPoint from;
        QPoint to;
        int ticks = 1;
        int elapsed_ticks = 0;
        double arc = 0; // how far the middle of the arc rises above the straight line
    };
    std::optional<Leap> leap;
    QString animal_type; // "cat", "horse", "cow" or "bird"
    bool can_fly = false;
    bool is_flying = false;
    int flight_timer = 0;
    QString current_mood;
    QStringList moods;
    std::vector<double> mood_weights; // one per entry of moods
    int mood_timer = 0;
    int mood_duration = 0;
    int min_x = 0; // horizontal bounds of the virtual desktop
    int max_x = 0;
    // Ticks until a toy play may pay its reward again.
    int toy_reward_cooldown = 0;
    // For each toy, the handling by the person that a play was paid for.
    std::map<const DesktopItem *, double> paid_toy_handlings;
    // The window whose edge the pet stands on, as it was last seen.
    std::optional<WindowInfo> standing_on;
    // The line a pet sleeping in a bed rests on.
    std::optional<int> bed_floor;
    // The window of the perch a bird flies to, and the one it sits on.
    std::optional<WindowInfo> perch_window;
    std::optional<WindowInfo> perched_on;
    // The flight's target holds the bird (a perch, a window top, the ground):
    // arriving there, it hops the last pixels onto it.
    bool flight_lands = false;
    // Where the bird last took its standing pose.
    std::optional<QPoint> rest_spot;

    // The animation this pet shows for each kind of item, chosen once from
    // its species' list; none where it has no way to show that reaction.
    struct ItemReactions {
        std::optional<QString> toy;
        std::optional<QString> food;
        std::optional<QString> bed; // birds perch on the rim instead
        static ItemReactions of(const PetTypeEntry &pet_type);

    private:
        static std::optional<QString> first_available(const QStringList &candidates, const PetTypeEntry &pet_type);
    };
    const ItemReactions reactions;

private:
    // One tick, in the world handed last.
    void tick();
    // Inside update() the pet moves in the engine alone, and its window
    // follows once at the end; outside it (a test calling a step on its own)
    // the window moves at once.
    void move_to(int x, int y);

    const World *world_;
    std::optional<QRect> body_; // where the pet is while update() runs

    // A uniform whole number from low to high; a range that a small screen
    // has squeezed empty collapses to the point halfway between its ends.
    static int draw_whole(int low, int high);
    bool animation_available(const QString &name) const;
    // How long an idle pet of this species waits between its choices.
    int choice_wait() const;

    // The first screen whose columns hold x, if any.
    std::optional<QRect> screen_spanning(int x) const;
    // The screen a walk or flight starting at x plans on: the one under x, else screen 0.
    QRect home_screen(int x) const;

    // The step of the current activity at a tick: its clock, and a walk's
    // or leap's move.
    void step_activity();
    // What the pet does at a tick while the person is away, instead of choosing.
    void tend_nap();
    void lie_down_for_nap(const QString &pose);

    void take_perch_pose();
    void hover();
    void begin_flight(QPoint target, const std::optional<WindowInfo> &perch, bool lands);
    // Whether a window of this rectangle lies where the bounds leave it.
    bool fits_on_a_screen(const QRect &place) const;
    // Where the bird window's top-left corner goes to sit on a perch.
    QPoint perch_spot(const Perch &perch) const;
    void take_off_if_the_perch_went();
    void fly_along_leap();
    std::optional<Surface> window_edge_under_foot() const;
    // The highest shown window top under the pet's foot whose line lies from
    // `top` to `bottom`, both included.
    std::optional<Surface> first_window_edge_between(int top, int bottom) const;
    void ride_on_supporting_window();
    void show_walk_animation();
    void start_toy_walk(int toy_center_x);
    // The meeting's walk, one tick of it, then its pose facing the partner.
    void step_meeting();
    void take_meeting_pose();
    // The reactions to an item in reach.
    void use_bed(const QRect &bed);
    void lie_down_in_bed(const QRect &bed);
    void perch_on_bed_rim(const QRect &bed);
    void play_with_toy(const DesktopItem &toy);
    void pay_for_toy_play(const DesktopItem &toy);
    void eat_food();
    // False, said once per kind of item, when the pet has no way to show the reaction.
    bool can_show(const std::optional<QString> &reaction, const QString &kind);
    QStringList refusals_noted;
};
