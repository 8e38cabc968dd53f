#include "pet_owner.h"

#include "command_line.h"
#include "pet_placement.h"
#include "pippaloo.h"

#include "behavior/behavior_manager.h"
#include "catalogue/cat_types.h"
#include "catalogue/config.h"
#include "environment/desktop_extent.h"
#include "persistence/preferences.h"
#include "persistence/progression.h"
#include "platform/seams.h"
#include "ui/system_tray.h"

#include <QCloseEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>

std::vector<Pippaloo *> ACTIVE_PETS;

std::vector<const PetTypeEntry *> pets_open_last_time(const QStringList &stored,
                                                      const ProgressionSystem &progression)
{
    std::vector<const PetTypeEntry *> pets;
    for (const QString &type : stored) {
        const PetTypeEntry *entry = find_cat_type(type);
        if (entry && !locked_pet_message(*entry, progression) && int(pets.size()) < MOST_RESTORED_PETS)
            pets.push_back(entry);
    }
    return pets;
}

AllPetsWindow::AllPetsWindow(PetOwner &owner) : owner_(owner)
{
    // Shown and hidden like a window, it never reaches the screen. One
    // pixel at the primary screen's centre: the settings dialog the tray
    // opens over it centres there, and the picture Qt keeps of every window
    // it paints costs nothing (a screen's worth would be 8 MB).
    setAttribute(Qt::WA_DontShowOnScreen);
    setWindowTitle("Pippaloo");
    setGeometry(QRect(platform::desktop().primary_screen_geometry().center(), QSize(1, 1)));
    follow_pets(true);
}

void AllPetsWindow::setVisible(bool visible)
{
    if (visible)
        owner_.show_pets();
    else
        owner_.hide_pets();
}

void AllPetsWindow::follow_pets(bool showing)
{
    QWidget::setVisible(showing);
}

void AllPetsWindow::closeEvent(QCloseEvent *event)
{
    refuse_closes_from_outside(*event);
}

void refuse_closes_from_outside(QCloseEvent &event)
{
    if (event.spontaneous())
        event.ignore();
    else
        event.accept();
}

PetOwner::PetOwner()
{
    connect(&heartbeat_, &Heartbeat::beaten, this, &PetOwner::arrange_meetings);
}

PetOwner::~PetOwner()
{
    // The tray's icon and rows hang on the stand-in window: they go first.
    tray_.reset();
    for (const auto &pet : pets_)
        ACTIVE_PETS.erase(std::remove(ACTIVE_PETS.begin(), ACTIVE_PETS.end(), pet.get()), ACTIVE_PETS.end());
}

Pippaloo &PetOwner::open_pet()
{
    return open_pet(config::last_chosen_entry());
}

Pippaloo &PetOwner::open_pet(const PetTypeEntry &pet_type)
{
    Pippaloo &pet = add(pet_type);
    remember_open_pets();
    return pet;
}

Pippaloo &PetOwner::open_beside(const Pippaloo &opener, const PetTypeEntry &pet_type)
{
    Pippaloo &pet = add_beside(opener, pet_type);
    remember_open_pets();
    return pet;
}

void PetOwner::open_at_start(const std::vector<const PetTypeEntry *> &pet_types)
{
    // Not stored yet: the pets' own records, read now, are repaired by their
    // first save, which must find the file as the user left it to keep a
    // copy of it. The list goes with the next change or on the way out.
    for (const PetTypeEntry *pet_type : pet_types)
        add(*pet_type);
}

Pippaloo &PetOwner::add(const PetTypeEntry &pet_type)
{
    if (pets_.empty())
        return adopt(std::make_unique<Pippaloo>(*this, pet_type));
    return add_beside(*pets_.front(), pet_type);
}

Pippaloo &PetOwner::add_beside(const Pippaloo &opener, const PetTypeEntry &pet_type)
{
    auto pet = std::make_unique<Pippaloo>(*this, pet_type);
    std::vector<QRect> taken;
    for (const auto &other : pets_)
        taken.push_back(other->geometry());
    const QRect beside = opener.geometry();
    pet->move(pet_placement::spot_beside(beside, pet->width(), platform::screen_nearest(beside.center()), taken));
    return adopt(std::move(pet));
}

Pippaloo &PetOwner::adopt(std::unique_ptr<Pippaloo> pet)
{
    Pippaloo &adopted = *pet;
    pets_.push_back(std::move(pet));
    ACTIVE_PETS.push_back(&adopted);
    if (away_watch_.person_away())
        tell_of_presence(adopted, napping::Change::WentAway);
    // A pet opened while the others hide brings them all back: the user
    // asked to see a pet.
    show_pets();
    return adopted;
}

void PetOwner::close_pet(Pippaloo &pet)
{
    const auto found =
        std::find_if(pets_.begin(), pets_.end(), [&pet](const auto &open) { return open.get() == &pet; });
    if (found == pets_.end())
        return;
    if (pets_.size() == 1 && !tray_keeps_program()) {
        // The program ends with this pet open, and the next start brings it
        // back: it stays on the list that is saved on the way out.
        pet.hide();
        emit every_pet_closed();
        return;
    }
    pet.retire();
    ACTIVE_PETS.erase(std::remove(ACTIVE_PETS.begin(), ACTIVE_PETS.end(), &pet), ACTIVE_PETS.end());
    closed_.push_back(std::move(*found));
    pets_.erase(found);
    remember_open_pets();
    // Destroyed once the menu row or event that closed it has returned.
    QTimer::singleShot(0, this, [this] { closed_.clear(); });
}

void PetOwner::show_pets()
{
    showing_ = true;
    all_pets_window_.follow_pets(true);
    if (pets_.empty()) {
        open_pet();
        return;
    }
    for (const auto &pet : pets_)
        pet->show();
    // Those over a fullscreen window go again before they are drawn.
    fullscreen_hiding_.check();
}

void PetOwner::hide_pets()
{
    showing_ = false;
    all_pets_window_.follow_pets(false);
    for (const auto &pet : pets_)
        pet->hide();
}

QStringList PetOwner::open_pet_types() const
{
    QStringList types;
    for (const auto &pet : pets_)
        types << pet->pet_type().key;
    return types;
}

void PetOwner::pet_changed_type()
{
    remember_open_pets();
}

void PetOwner::remember_open_pets() const
{
    preferences::set_open_pets_soon(open_pet_types());
}

void PetOwner::create_tray()
{
    tray_ = std::make_unique<SystemTrayManager>(
        all_pets_window_, [this] { open_pet(); }, apply_saved_settings_to_every_pet);
    tray_->create_tray_icon();
}

bool PetOwner::tray_keeps_program() const
{
    return tray_ && QSystemTrayIcon::isSystemTrayAvailable();
}

void PetOwner::watch_the_person()
{
    away_watch_.start();
}

void PetOwner::tell_of_presence(Pippaloo &pet, napping::Change change)
{
    // Like input on the pet: the ticks it slept through come first, and it
    // may want every tick afterwards (a bird glides down).
    heartbeat_.catch_up(pet);
    BehaviorManager &engine = pet.behavior_manager();
    if (change == napping::Change::WentAway)
        engine.person_went_away();
    else
        engine.person_came_back();
    heartbeat_.replan(pet);
}

void PetOwner::save_every_pet()
{
    for (const auto &pet : pets_)
        pet->save_state();
    remember_open_pets();
}

void PetOwner::arrange_meetings()
{
    // The world of the beat, with every pet as it was at the beat's start.
    // A beat that only stepped frames looked at nothing new: the pairs were
    // planned from this world already.
    const World &world = heartbeat_.world();
    if (world.steady_ms == planned_at_ms_)
        return;
    planned_at_ms_ = world.steady_ms;
    const MeetingPlanner::Orders orders = meetings_.plan(world.pets, world.steady_ms);
    for (const int number : orders.end) {
        if (Pippaloo *pet = pet_numbered(number)) {
            pet->behavior_manager().leave_meeting();
            heartbeat_.replan(*pet);
        }
    }
    for (const MeetingPlanner::Meeting &meeting : orders.begin)
        start_meeting(meeting);
}

void PetOwner::start_meeting(const MeetingPlanner::Meeting &meeting)
{
    Pippaloo *first = pet_numbered(meeting.first_id);
    Pippaloo *second = pet_numbered(meeting.second_id);
    if (!first || !second)
        return;
    // A pet at rest has ticks to catch up first, which may have put it to
    // sleep: meet() refuses it then, and the other pet does not meet alone.
    heartbeat_.catch_up(*first);
    heartbeat_.catch_up(*second);
    BehaviorManager &first_engine = first->behavior_manager();
    BehaviorManager &second_engine = second->behavior_manager();
    const bool both_free = !first->is_dragging() && !second->is_dragging();
    if (both_free && first_engine.meet(meeting.first) && !second_engine.meet(meeting.second))
        first_engine.leave_meeting();
    heartbeat_.replan(*first);
    heartbeat_.replan(*second);
}

Pippaloo *PetOwner::pet_numbered(int number) const
{
    for (const auto &pet : pets_) {
        if (heartbeat_.number_of(*pet) == number)
            return pet.get();
    }
    return nullptr;
}
