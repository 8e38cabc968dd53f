// The rows of a pet's context menu and what each one does.
#include "pet_menu.h"

#include "pippaloo.h"

#include "catalogue/config.h"
#include "persistence/progression.h"
#include "platform/seams.h"
#include "ui/custom_menu.h"

namespace {

// Every menu made by new_menu takes this theme, so the main menu and all its submenus look alike.
const QString MENU_THEME = QStringLiteral("pink_soft");

// Menu rows as (id, label): an item's file name or a pet's catalogue key.
using MenuRows = std::vector<std::pair<QString, QString>>;
// The ids double as file names in the CatToys folder and as the keys the progression is asked
// about, so changing one changes both lookups.
const MenuRows TOYS = {{"BlueBall-Sheet.png", "Blue Ball"},
                       {"PinkBall-Sheet.png", "Pink Ball"},
                       {"OrangeBall-Sheet.png", "Orange Ball"},
                       {"Mouse-Sheet.png", "Mouse Toy"},
                       {"CatToy.png", "Cat Toy"}};
// Each word is used twice by show_beds_menu: Pink gives the label "Pink Bed" and the file name
// CatBedPink.png. The spelling and capital must therefore match the picture's file.
const char *const BED_COLOURS[] = {"Pink", "Blue", "Purple", "Red", "Green", "Brown"};
// The first half of each pair goes to change_cat, which looks it up in the catalogue; a key not
// found there leaves the pet as it is and only prints a line.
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

PetMenu::PetMenu(Pippaloo &pet) : pet_(pet) {}

CustomMenu *PetMenu::new_menu()
{
    return create_themed_menu(&pet_, MENU_THEME);
}

void PetMenu::run_menu(CustomMenu *menu, const QPoint &position, const std::function<void()> &back)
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

std::function<void()> PetMenu::after_menu(std::function<void()> action)
{
    return [this, action = std::move(action)] { pending_menu_choice_ = action; };
}

void PetMenu::show(const QPoint &global_position)
{
    CustomMenu *menu = new_menu();
    const long long needed = pet_.progression().get_xp_for_next_level();
    const long long xp = pet_.progression().xp();
    menu->addProgressionHeader(pet_.progression().level(), xp, needed > 0 ? xp + needed : xp,
                               pet_.progression().coins());
    menu->addCustomSeparator();
    menu->addCustomAction("📊 Pet Info", after_menu([this] { pet_.show_pet_info(); }), "home");
    menu->addCustomSeparator();
    menu->addCustomAction("🍖 Feed Pet", after_menu([this] { pet_.feed_pet(); }));
    menu->addCustomSeparator();
    menu->addSubmenuAction("Spawn Item", after_menu([this] { show_items_menu(); }));
    menu->addCustomSeparator();
    menu->addSubmenuAction("Switch Pet", after_menu([this] { show_pet_menu(); }));
    menu->addCustomSeparator();
    menu->addCustomAction("➕ Spawn Another Pet", after_menu([this] { pet_.spawn_companion_pet(); }), "plus");
    menu->addCustomAction("⚙️ Settings", after_menu([this] { pet_.show_settings(); }), "settings");
    menu->addCustomSeparator();
    menu->addCustomAction("❌ Close This Pet", after_menu([this] { pet_.close_application(); }), "x");
    main_menu_position_ = global_position;
    run_menu(menu, global_position);
}

void PetMenu::run_submenu(const std::function<void(CustomMenu *)> &fill, const std::function<void()> &back)
{
    CustomMenu *menu = new_menu();
    fill(menu);
    run_menu(menu, next_menu_position_, back);
}

void PetMenu::show_items_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            menu->addSubmenuAction("Toys", after_menu([this] { show_toys_menu(); }));
            menu->addSubmenuAction("Beds", after_menu([this] { show_beds_menu(); }));
        },
        [this] { show(main_menu_position_); });
}

void PetMenu::show_toys_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            for (const auto &[item_id, label] : TOYS)
                add_item_to_menu(menu, label, item_id, "toy", "CatToys");
        },
        [this] { show_items_menu(); });
}

void PetMenu::show_beds_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            for (const char *colour : BED_COLOURS)
                add_item_to_menu(menu, QString("%1 Bed").arg(colour), QString("CatBed%1.png").arg(colour), "bed",
                                 "Beds");
        },
        [this] { show_items_menu(); });
}

void PetMenu::show_pet_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            menu->addSubmenuAction("Cats", after_menu([this] { show_cats_menu(); }));
            const auto pet_rows = [this](const MenuRows &rows) {
                return after_menu([this, &rows] { show_pet_rows(rows, [this] { show_pet_menu(); }); });
            };
            menu->addSubmenuAction("Horses", pet_rows(HORSES));
            menu->addSubmenuAction("Cows", pet_rows(COWS));
            menu->addSubmenuAction("Birds", pet_rows(BIRDS));
        },
        [this] { show(main_menu_position_); });
}

void PetMenu::show_cats_menu()
{
    run_submenu(
        [this](CustomMenu *menu) {
            add_pet_to_menu(menu, "mochi", "Mochi");
            menu->addCustomSeparator();
            const auto cat_rows = [this](const MenuRows &rows) {
                return after_menu([this, &rows] { show_pet_rows(rows, [this] { show_cats_menu(); }); });
            };
            menu->addSubmenuAction("Basic Cats", cat_rows(BASIC_CATS));
            menu->addSubmenuAction("Special Cats", cat_rows(SPECIAL_CATS));
        },
        [this] { show_pet_menu(); });
}

void PetMenu::show_pet_rows(const MenuRows &pets, const std::function<void()> &back)
{
    run_submenu(
        [this, &pets](CustomMenu *menu) {
            for (const auto &[pet_id, pet_name] : pets)
                add_pet_to_menu(menu, pet_id, pet_name);
        },
        back);
}

void PetMenu::add_item_to_menu(CustomMenu *menu, const QString &display_name, const QString &item_id,
                               const QString &kind, const QString &subfolder)
{
    const std::optional<UnlockInfo> info = pet_.progression().get_unlock_info(item_id);
    if (info && !info->is_unlocked) {
        auto *row = new LockedItemAction(display_name, info->level_req, info->coin_cost, info->can_afford, menu);
        menu->addAction(row);
        if (info->can_afford)
            QObject::connect(row, &QAction::triggered, &pet_,
                             after_menu([=] { try_unlock_and_spawn(item_id, display_name, kind, subfolder); }));
        return;
    }
    menu->addCustomAction(display_name, after_menu([=] { pet_.spawn_item(item_id, kind, subfolder); }));
}

void PetMenu::try_unlock_and_spawn(const QString &item_id, const QString &display_name, const QString &kind,
                                   const QString &subfolder)
{
    if (!pet_.progression().unlock_with_coins(item_id)) {
        pet_.show_notification("Not enough coins", "Need more coins to unlock " + display_name);
        return;
    }
    pet_.show_notification("Unlocked!", display_name + " unlocked!");
    pet_.spawn_item(item_id, kind, subfolder);
}

void PetMenu::add_pet_to_menu(CustomMenu *menu, const QString &pet_id, const QString &pet_name)
{
    // Each pet's menu marks its own animal with the atlas's check, whatever
    // other pets have become.
    const QString mark = pet_.pet_type().key == pet_id ? QStringLiteral("check") : QString();
    const std::optional<UnlockInfo> info = pet_.progression().get_unlock_info(pet_id);
    if (info && !info->is_unlocked) {
        auto *row = new LockedPetAction(pet_name, info->level_req, info->coin_cost, info->can_afford, menu);
        menu->addAction(row);
        if (info->can_afford)
            QObject::connect(row, &QAction::triggered, &pet_,
                             after_menu([=] { try_unlock_pet(pet_id, pet_name); }));
        return;
    }
    menu->addCustomAction(pet_name, after_menu([=] { pet_.change_cat(pet_id); }), mark);
}

void PetMenu::try_unlock_pet(const QString &pet_id, const QString &pet_name)
{
    if (!pet_.progression().unlock_with_coins(pet_id)) {
        pet_.show_notification("Not enough coins", "Need more coins to unlock " + pet_name);
        return;
    }
    pet_.show_notification("Unlocked!", pet_name + " unlocked!");
    pet_.change_cat(pet_id);
}
