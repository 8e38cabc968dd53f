// The program's one tray icon, made for the first pet window: a left click
// shows or hides that pet; its menu shows, hides and doubles it, opens the
// settings and ends every pet at once.
#pragma once

#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QMenu;
class QWidget;

class SystemTrayManager {
public:
    // `main_window` is the first pet window: shown, hidden and the parent of
    // the icon, the rows and the settings dialog; `spawn_companion_pet`
    // opens another pet beside it; `settings_saved` puts saved settings in
    // force for every pet.
    SystemTrayManager(QWidget &main_window, std::function<void()> spawn_companion_pet,
                      std::function<void()> settings_saved);
    ~SystemTrayManager();
    SystemTrayManager(const SystemTrayManager &) = delete;
    SystemTrayManager &operator=(const SystemTrayManager &) = delete;

    void create_tray_icon();
    // A left click shows or hides the pets, as the menu's rows do.
    void on_tray_activated(QSystemTrayIcon::ActivationReason reason);
    void show_settings();
    void exit_application();
    // Replaces the picture with the first frame of the resource at
    // `icon_path`; a missing or unreadable file keeps the current one.
    void update_icon(const QString &icon_path);

    QSystemTrayIcon *tray_icon() const { return tray_icon_; }

private:
    void build_menu();
    void show_pets();
    void hide_pets();

    QWidget &main_window;
    std::function<void()> spawn_companion_pet;
    std::function<void()> settings_saved;
    // The icon belongs to the pet window; the guard notices if it goes first.
    QPointer<QSystemTrayIcon> tray_icon_;
    std::unique_ptr<QMenu> menu;
};
