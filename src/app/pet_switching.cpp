// What changes the desktop: switching the animal, opening a companion pet and
// putting a toy or bed beside the pet.
#include "pippaloo.h"

#include "pet_owner.h"

#include "behavior/behavior_manager.h"
#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "environment/desktop_extent.h"
#include "objects/desktop_item.h"
#include "objects/item_placement.h"
#include "persistence/pet_records.h"
#include "persistence/pet_stats.h"
#include "persistence/progression.h"
#include "platform/output.h"
#include "ui/debug_overlay.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using platform::print_line;

const QString ITEMS_FOLDER = QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/CatItems");

struct ItemShape {
    int frame_size;
    bool has_physics;
};

ItemShape item_shape(const QString &kind, const QString &file_name)
{
    if (kind == QLatin1String("toy")) {
        if (file_name.contains("Ball"))
            return {16, true};
        if (file_name.contains("Mouse"))
            return {8, true};
        return {16, false};
    }
    if (kind == QLatin1String("bed"))
        return {48, false};
    return {16, false};
}

} // namespace

void Pippaloo::change_cat(const QString &cat_type)
{
    const PetTypeEntry *entry = find_cat_type(cat_type);
    if (!entry) {
        print_line("Unknown cat type: " + cat_type);
        return;
    }
    if (config::DEBUG_MODE)
        print_line("🐱 Changing to: " + entry->name);
    behavior_manager_->stop_all_activities();
    velocity_y_ = 0;
    config::choose_pet_type(cat_type);
    // The old animal's life is saved under its own name, and the new animal
    // goes on with its own record, made fresh the first time.
    stats_->save();
    // The top-left stays put; gravity brings a lifted pet back down.
    take_type(*entry);
    stats_->save();
    if (debug_overlay_) // the overlay shows the engine the pet has now
        debug_overlay_->set_behavior_manager(*behavior_manager_);
    sprite_manager_->set_animation(config::IDLE_ANIMATION_NAME);
    painted_frame_ = -1;
    show_frame();
    owner_.pet_changed_type();
}

QString Pippaloo::free_record_key(const QString &type_key) const
{
    QStringList taken;
    for (const Pippaloo *pet : ACTIVE_PETS) {
        if (pet != this && pet->stats_)
            taken << pet->stats_->pet_id;
    }
    return pet_records::key_for_new_pet(type_key, taken);
}

Pippaloo *Pippaloo::spawn_companion_pet()
{
    return spawn_companion_pet(config::last_chosen_entry());
}

Pippaloo *Pippaloo::spawn_companion_pet(const PetTypeEntry &pet_type)
{
    return &owner_.open_beside(*this, pet_type);
}

int Pippaloo::item_floor() const
{
    // On a window the pet stands or perches on, at its feet; anywhere else
    // on the ground line under it, so a bird in flight or a falling pet
    // does not leave a bed hanging in the air.
    const BehaviorManager &behavior = *behavior_manager_;
    if (behavior.standing_on || behavior.perched_on)
        return y() + height();
    return platform::ground_line(platform::screen_nearest(behavior.foot()));
}

void Pippaloo::spawn_item(const QString &file_name, const QString &kind, const QString &subfolder)
{
    const QString folder = ITEMS_FOLDER + "/" + subfolder;
    QString chosen = file_name;
    if (!QFileInfo::exists(config::get_resource_path(folder + "/" + chosen))) {
        if (kind == QLatin1String("bed")) {
            const QString alternative = QString(file_name).remove("-Sheet");
            if (!QFileInfo::exists(config::get_resource_path(folder + "/" + alternative))) {
                print_line("Warning: Bed not found: " + file_name + " or " + alternative);
                return;
            }
            chosen = alternative;
        } else {
            print_line("Warning: Item not found: " + QDir::toNativeSeparators(folder + "/" + file_name));
            return;
        }
    }
    const ItemShape shape = item_shape(kind, file_name);
    auto item = std::make_unique<DesktopItem>(folder + "/" + chosen, kind, shape.frame_size, shape.has_physics);
    // A toy that falls starts level with the pet's top; a bed or a meal stands
    // where the pets stand.
    std::vector<QRect> taken;
    for (const auto &other : items_)
        if (other->isVisible())
            taken.push_back(other->geometry());
    const int top = shape.has_physics ? y() : item_floor() - item->height();
    item->move(item_placement::beside(geometry(), item->size(), top, platform::screen_nearest(geometry().center()),
                                      taken));
    item->show();
    item_list_.push_back(item.get());
    items_.push_back(std::move(item));
    if (config::DEBUG_MODE)
        print_line("🎁 Spawned " + kind + ": " + file_name);
}
