// The context menu of a pet: header, care rows, the item and pet trees with
// their locked rows and purchases, settings and the info card.
#include "pippaloo.h"

#include "catalogue/config.h"
#include "persistence/progression.h"
#include "platform/output.h"
#include "platform/seams.h"
#include "ui/custom_menu.h"
#include "ui/pet_info_window.h"
#include "ui/settings_dialog.h"

#include <QDialog>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

using platform::print_line;

const QString MENU_THEME = QStringLiteral("pink_soft");

// Menu rows as (id, label): an item's file name or a pet's catalogue key.
using MenuRows = std::vector<std::pair<QString, QString>>;
const MenuRows TOYS = {{"BlueBall-Sheet.png", "Blue Ball"},
                       {"PinkBall-Sheet.png", "Pink Ball"},
                       {"OrangeBall-Sheet.png", "Orange Ball"},
                       {"Mouse-Sheet.png", "Mouse Toy"},
                       {"CatToy.png", "Cat Toy"}};
const char *const BED_COLOURS[] = {"Pink", "Blue", "Purple", "Red", "Green", "Brown"};
const MenuRows BASIC_CATS = {{"black_cat", "Black Cat"},
                             {"brown_cat", "Brown Cat"},
                             {"siamese", "Siamese"},
                             {"white_cat", "White Cat"},
                             {"classical_cat_black", "Classical Cat"}};
const MenuRows SPECIAL_CATS = {{"tiger_cat", "Tiger Cat"},
                               {"three_color_cat", "Three Color Cat"},
                               {"christmas_cat", "Christmas Cat"},
                               {"egypt_cat", "Egypt Cat"},
                               {"demonic_cat", "Demonic Cat"},
                               {"batman_cat_black", "Batman Cat Black"},
                               {"batman_cat_blue", "Batman Cat Blue"}};
const MenuRows HORSES = {{"farm_horse", "Farm Horse"}};
const MenuRows COWS = {{"brown_cow", "Brown Cow"},
                       {"black_cow_0", "Black Cow"},
                       {"black_cow_1", "Black Cow Alt"},
                       {"white_cow", "White Cow"},
                       {"white_cow_alt", "White Cow Alt"},
                       {"spotted_cow_pink", "Pink Spotted Cow"},
                       {"spotted_cow_dark", "Dark Spotted Cow"}};
const MenuRows BIRDS = {{"blue_jay", "Blue Jay"},
                        {"cardinal", "Cardinal"},
                        {"cedar_waxwing", "Cedar Waxwing"},
                        {"chickadee", "Chickadee"},
                        {"crow", "Crow"},
                        {"house_finch", "House Finch"},
                        {"hummingbird", "Hummingbird"},
                        {"magpie", "Magpie"},
                        {"red_robin", "Red Robin"},
                        {"stellers_jay", "Stellers Jay"},
                        {"white_dove", "White Dove"},
                        {"wood_thrush", "Wood Thrush"}};

} // namespace

CustomMenu *Pippaloo::new_menu()
{
    return create_themed_menu(this, MENU_THEME);
}

void Pippaloo::run_menu(CustomMenu *menu, const QPoint &position, const std::function<void()> &back)
{
    // A chosen row runs only after its menu has closed, so a submenu opened
    // from it replaces its parent instead of stacking on it.
    pending_menu_choice_ = nullptr;
    menu->exec(position);
    // The next menu opens where the pointer chose this one's row, or, when
    // the keys chose it, where this one was.
    const QPoint pointer = platform::desktop().cursor_pos();
    next_menu_position_ = menu->geometry().contains(pointer) ? pointer : menu->pos();
    const bool went_back = menu->went_back();
    delete menu;
    if (auto choice = std::exchange(pending_menu_choice_, nullptr))
        choice();
    else if (went_back && back)
        back();
}

std::function<void()> Pippaloo::after_menu(std::function<void()> action)
{
    return [this, action = std::move(action)] { pending_menu_choice_ = action; };
}

void Pippaloo::show_context_menu(const QPoint &global_position)
{
    CustomMenu *menu = new_menu();
    const long long needed = progression_->get_xp_for_next_level();
    const long long xp = progression_->xp();
    menu->addProgressionHeader(progression_->level(), xp, needed > 0 ? xp + needed : xp, progression_->coins());
    menu->addCustomSeparator();
    menu->addCustomAction("📊 Pet Info", after_menu([this] { show_pet_info(); }), "home");
    menu->addCustomSeparator();
    menu->addCustomAction("🍖 Feed Pet", after_menu([this] { feed_pet(); }));
    menu->addCustomSeparator();
    menu->addSubmenuAction("Spawn Item", after_menu([this] { show_items_menu(); }));
    menu->addCustomSeparator();
    menu->addSubmenuAction("Switch Pet", after_menu([this] { show_pet_menu(); }));
    menu->addCustomSeparator();
    menu->addCustomAction("➕ Spawn Another Pet", after_menu([this] { spawn_companion_pet(); }), "plus");
    menu->addCustomAction("⚙️ Settings", after_menu([this] { show_settings(); }), "settings");
    menu->addCustomSeparator();
    menu->addCustomAction("❌ Close This Pet", after_menu([this] { close_application(); }), "x");
    main_menu_position_ = global_position;
    run_menu(menu, global_position);
}

void Pippaloo::run_submenu(const std::function<void(CustomMenu *)> &fill, const std::function<void()> &back)
{
    CustomMenu *menu = new_menu();
    fill(menu);
    run_menu(menu, next_menu_position_, back);
}

void Pippaloo::show_items_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            menu->addSubmenuAction("Toys", after_menu([this] { show_toys_menu(); }));
            menu->addSubmenuAction("Beds", after_menu([this] { show_beds_menu(); }));
        },
        [this] { show_context_menu(main_menu_position_); });
}

void Pippaloo::show_toys_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            for (const auto &[item_id, label] : TOYS)
                add_item_to_menu(menu, label, item_id, "toy", "CatToys");
        },
        [this] { show_items_menu(); });
}

void Pippaloo::show_beds_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            for (const char *colour : BED_COLOURS)
                add_item_to_menu(menu, QString("%1 Bed").arg(colour), QString("CatBed%1.png").arg(colour), "bed",
                                 "Beds");
        },
        [this] { show_items_menu(); });
}

void Pippaloo::show_pet_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            menu->addSubmenuAction("Cats", after_menu([this] { show_cats_menu(); }));
            menu->addSubmenuAction("Horses", after_menu([this] { show_horses_menu(); }));
            menu->addSubmenuAction("Cows", after_menu([this] { show_cows_menu(); }));
            menu->addSubmenuAction("Birds", after_menu([this] { show_birds_menu(); }));
        },
        [this] { show_context_menu(main_menu_position_); });
}

void Pippaloo::show_cats_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            add_pet_to_menu(menu, "mochi", "Mochi");
            menu->addCustomSeparator();
            menu->addSubmenuAction("Basic Cats", after_menu([this] { show_basic_cats(); }));
            menu->addSubmenuAction("Special Cats", after_menu([this] { show_special_cats(); }));
        },
        [this] { show_pet_menu(); });
}

void Pippaloo::show_basic_cats()
{
    show_pet_rows(BASIC_CATS, [this] { show_cats_menu(); });
}
void Pippaloo::show_special_cats()
{
    show_pet_rows(SPECIAL_CATS, [this] { show_cats_menu(); });
}
void Pippaloo::show_horses_menu()
{
    show_pet_rows(HORSES, [this] { show_pet_menu(); });
}
void Pippaloo::show_cows_menu()
{
    show_pet_rows(COWS, [this] { show_pet_menu(); });
}
void Pippaloo::show_birds_menu()
{
    show_pet_rows(BIRDS, [this] { show_pet_menu(); });
}

void Pippaloo::show_pet_rows(const std::vector<std::pair<QString, QString>> &pets,
                             const std::function<void()> &back)
{
    run_submenu(
        [this, &pets](CustomMenu *menu) {
            for (const auto &[pet_id, pet_name] : pets)
                add_pet_to_menu(menu, pet_id, pet_name);
        },
        back);
}

void Pippaloo::add_item_to_menu(CustomMenu *menu, const QString &display_name, const QString &item_id,
                                const QString &kind, const QString &subfolder)
{
    const std::optional<UnlockInfo> info = progression_->get_unlock_info(item_id);
    if (info && !info->is_unlocked) {
        auto *row = new LockedItemAction(display_name, info->level_req, info->coin_cost, info->can_afford, menu);
        menu->addAction(row);
        if (info->can_afford)
            connect(row, &QAction::triggered, this,
                    after_menu([=] { try_unlock_and_spawn(item_id, display_name, kind, subfolder); }));
        return;
    }
    menu->addCustomAction(display_name, after_menu([=] { spawn_item(item_id, kind, subfolder); }));
}

void Pippaloo::try_unlock_and_spawn(const QString &item_id, const QString &display_name, const QString &kind,
                                    const QString &subfolder)
{
    if (!progression_->unlock_with_coins(item_id)) {
        show_notification("Not enough coins", "Need more coins to unlock " + display_name);
        return;
    }
    show_notification("Unlocked!", display_name + " unlocked!");
    spawn_item(item_id, kind, subfolder);
}

void Pippaloo::add_pet_to_menu(CustomMenu *menu, const QString &pet_id, const QString &pet_name)
{
    // Each pet's menu marks its own animal with the atlas's check, whatever
    // other pets have become.
    const QString mark = pet_type_->key == pet_id ? QStringLiteral("check") : QString();
    const std::optional<UnlockInfo> info = progression_->get_unlock_info(pet_id);
    if (info && !info->is_unlocked) {
        auto *row = new LockedPetAction(pet_name, info->level_req, info->coin_cost, info->can_afford, menu);
        menu->addAction(row);
        if (info->can_afford)
            connect(row, &QAction::triggered, this, after_menu([=] { try_unlock_pet(pet_id, pet_name); }));
        return;
    }
    menu->addCustomAction(pet_name, after_menu([=] { change_cat(pet_id); }), mark);
}

void Pippaloo::try_unlock_pet(const QString &pet_id, const QString &pet_name)
{
    if (!progression_->unlock_with_coins(pet_id)) {
        show_notification("Not enough coins", "Need more coins to unlock " + pet_name);
        return;
    }
    show_notification("Unlocked!", pet_name + " unlocked!");
    change_cat(pet_id);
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
