// The owner of every pet window, the tray icon and the heartbeat that drives
// the pets. No pet is special: each asks its owner to open a companion or to
// close it, and the owner alone decides when the program ends and which pets
// the next start brings back.
#pragma once

#include "app/away_watch.h"
#include "app/fullscreen_hiding.h"
#include "app/heartbeat.h"
#include "behavior/meeting_planner.h"

#include <QObject>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class PetOwner;
class QCloseEvent;
class Pippaloo;
class ProgressionSystem;
class SystemTrayManager;
struct PetTypeEntry;

// The open pet windows in the order they were opened, as their owner keeps
// them, for what acts on every pet.
extern std::vector<Pippaloo *> ACTIVE_PETS;

// Most pets a start brings back, however long a stored list grew.
constexpr int MOST_RESTORED_PETS = 50;
// Of the pet types stored as open when the program last ended, those to open
// again, in order: types the catalogue knows and the user has unlocked.
std::vector<const PetTypeEntry *> pets_open_last_time(const QStringList &stored,
                                                      const ProgressionSystem &progression);

// Lets through the closes this program makes (the owner's, and the program's
// end, which under Qt 6 closes every window) and refuses one the window
// system sends by itself: another program's close request or a window
// manager tidying up must never close or hide a pet nobody meant to close.
void refuse_closes_from_outside(QCloseEvent &event);

// The window the tray shows and hides: never on screen itself, it stands for
// every pet at once, so the tray's rows act on all of them. It also carries
// the tray's icon, rows and settings dialog, which then belong to no pet.
class AllPetsWindow : public QWidget {
    Q_OBJECT
public:
    explicit AllPetsWindow(PetOwner &owner);
    // Showing or hiding it shows or hides the pets.
    void setVisible(bool visible) override;
    // Takes on whether the pets show, without acting on them.
    void follow_pets(bool showing);

protected:
    // Never on screen, it still has a window the window system knows by the
    // program's title; a close sent to it would hide every pet.
    void closeEvent(QCloseEvent *event) override;

private:
    PetOwner &owner_;
};

class PetOwner : public QObject {
    Q_OBJECT
public:
    PetOwner();
    ~PetOwner() override;

    // Opens a pet of that type beside the pets already open, spread out along
    // their ground, or at the start position when none is open.
    Pippaloo &open_pet(const PetTypeEntry &pet_type);
    // Opens a pet of the type chosen last.
    Pippaloo &open_pet();
    // Opens a pet beside `opener`, on a spot no other pet takes where the
    // screen has one.
    Pippaloo &open_beside(const Pippaloo &opener, const PetTypeEntry &pet_type);
    // The pets a start opens, as open_pet places them.
    void open_at_start(const std::vector<const PetTypeEntry *> &pet_types);
    // The pet is gone for good: its state is queued for saving and it is
    // destroyed once the event it is closed from has run. Closing the last
    // pet ends the program, unless a tray icon is there to bring one back.
    void close_pet(Pippaloo &pet);
    // Shows or hides every open pet; a pet opened while they are hidden shows
    // them all again. Showing with no pet open opens the pet chosen last.
    void show_pets();
    void hide_pets();
    bool pets_showing() const { return showing_; }

    // The open pets, in the order they were opened.
    const std::vector<std::unique_ptr<Pippaloo>> &pets() const { return pets_; }
    // Their types in that order, as the next start opens them again.
    QStringList open_pet_types() const;
    // A pet switched to another animal: the next start opens that one.
    void pet_changed_type();

    // The icon in the system tray, with its rows acting on every pet.
    void create_tray();
    // On the way out: every pet's state, queued to be saved together.
    void save_every_pet();
    Heartbeat &heartbeat() { return heartbeat_; }
    // Starts watching for the person leaving the computer and coming back,
    // which every pet is told of (a pet opened meanwhile, at once).
    void watch_the_person();
    AwayWatch &away_watch() { return away_watch_; }
    FullscreenHiding &fullscreen_hiding() { return fullscreen_hiding_; }

signals:
    // The last pet closed and nothing can bring one back: the program ends.
    void every_pet_closed();

private:
    Pippaloo &add(const PetTypeEntry &pet_type);
    Pippaloo &add_beside(const Pippaloo &opener, const PetTypeEntry &pet_type);
    Pippaloo &adopt(std::unique_ptr<Pippaloo> pet);
    void remember_open_pets() const;
    bool tray_keeps_program() const;
    void tell_of_presence(Pippaloo &pet, napping::Change change);
    // After every beat that looked at the world: the pairs the planner picks
    // from it meet.
    void arrange_meetings();
    void start_meeting(const MeetingPlanner::Meeting &meeting);
    // The open pet the heartbeat numbers so.
    Pippaloo *pet_numbered(int number) const;

    Heartbeat heartbeat_;
    MeetingPlanner meetings_;
    std::optional<qint64> planned_at_ms_; // the time of the world planned last
    std::vector<std::unique_ptr<Pippaloo>> pets_;
    // Closed pets wait here until the event they were closed from has run.
    std::vector<std::unique_ptr<Pippaloo>> closed_;
    bool showing_ = true;
    AllPetsWindow all_pets_window_{*this};
    std::unique_ptr<SystemTrayManager> tray_;
    AwayWatch away_watch_{[this](napping::Change change) {
        for (const auto &pet : pets_)
            tell_of_presence(*pet, change);
    }};
    FullscreenHiding fullscreen_hiding_{*this};
};
