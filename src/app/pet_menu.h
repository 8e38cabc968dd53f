// The context menu of one pet window: header, care rows, the item and pet
// trees with their locked rows and purchases, settings and the info card.
// Submenus are separate menus, run one after another; a chosen row acts
// only once its menu has closed.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class CustomMenu;
class Pippaloo;

class PetMenu {
public:
    explicit PetMenu(Pippaloo &pet);

    // Opens the main menu at a point of the desktop and runs it, and the
    // submenus the user goes on to, until one closes without a choice.
    void show(const QPoint &global_position);

private:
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
    void add_item_to_menu(CustomMenu *menu, const QString &display_name, const QString &item_id,
                          const QString &kind, const QString &subfolder);
    void try_unlock_and_spawn(const QString &item_id, const QString &display_name, const QString &kind,
                              const QString &subfolder);
    void add_pet_to_menu(CustomMenu *menu, const QString &pet_id, const QString &pet_name);
    void try_unlock_pet(const QString &pet_id, const QString &pet_name);

    Pippaloo &pet_;
    std::function<void()> pending_menu_choice_;
    QPoint main_menu_position_;
    QPoint next_menu_position_;
};
