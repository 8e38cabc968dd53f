#include "system_tray.h"

#include "platform/output.h"

#include "ui/settings_dialog.h"
#include "ui/system_tray_picture.h"
#include "ui/ui_elements.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QWidget>
#include <cstdio>

namespace {

const QString DEFAULT_ICON_PATH =
    QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual/Idle.png");

// A symbol of the UI atlas for a menu row: drawn from our own pictures, it
// shows on every desktop, with or without an emoji font. None when the atlas
// is missing; the row's text says it all the same.
QIcon atlas_icon(const QString &name)
{
    const QPixmap atlas = ui_elements::shared_ui_atlas();
    const auto found = ui_elements::ICONS.find(name);
    if (atlas.isNull() || found == ui_elements::ICONS.end())
        return {};
    const ui_elements::AtlasRect &piece = found->second;
    return system_tray_picture::crisp_icon(atlas.copy(piece.x, piece.y, piece.width, piece.height).toImage());
}

} // namespace

SystemTrayManager::SystemTrayManager(QWidget &main_window, std::function<void()> spawn_companion_pet,
                                     std::function<void()> settings_saved)
    : main_window(main_window), spawn_companion_pet(std::move(spawn_companion_pet)),
      settings_saved(std::move(settings_saved))
{
}

SystemTrayManager::~SystemTrayManager()
{
    // The icon is a child of the pet window and may outlive the manager;
    // it must not keep pointing at the menu destroyed with us.
    if (tray_icon_)
        tray_icon_->setContextMenu(nullptr);
}

void SystemTrayManager::create_tray_icon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        platform::print_line("System tray not available - use a pet's right-click menu instead");
    }
    QIcon icon = system_tray_picture::first_frame_icon(DEFAULT_ICON_PATH);
    if (icon.isNull())
        icon = main_window.style()->standardIcon(QStyle::SP_ComputerIcon);

    tray_icon_ = new QSystemTrayIcon(icon, &main_window);
    build_menu();
    tray_icon_->setContextMenu(menu.get());
    tray_icon_->setToolTip("Pippaloo");
    QObject::connect(tray_icon_, &QSystemTrayIcon::activated, menu.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) { on_tray_activated(reason); });
    tray_icon_->show();
}

void SystemTrayManager::build_menu()
{
    // The menu is the context of every connection: it dies with the manager,
    // and the rows and the icon, which belong to the pet window, go quiet.
    menu = std::make_unique<QMenu>();
    const auto add_row = [this](const QString &text, const QString &icon_name, std::function<void()> work) {
        auto *action = new QAction(atlas_icon(icon_name), text, &main_window);
        QObject::connect(action, &QAction::triggered, menu.get(), std::move(work));
        menu->addAction(action);
    };
    add_row("Show Pet", {}, [this] { show_pets(); });
    add_row("Hide Pet", {}, [this] { hide_pets(); });
    menu->addSeparator();
    add_row("Spawn Another Pet", "plus", [this] {
        if (spawn_companion_pet)
            spawn_companion_pet();
    });
    menu->addSeparator();
    add_row("Settings", "settings", [this] { show_settings(); });
    menu->addSeparator();
    add_row("Exit All Pets", "x", [this] { exit_application(); });
}

void SystemTrayManager::on_tray_activated(QSystemTrayIcon::ActivationReason reason)
{
    // A left click, as on every desktop. A double click starts with one, so
    // it toggles once too; its own second report is left alone.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (main_window.isVisible())
        hide_pets();
    else
        show_pets();
}

void SystemTrayManager::show_pets()
{
    main_window.show();
}

void SystemTrayManager::hide_pets()
{
    main_window.hide();
}

void SystemTrayManager::show_settings()
{
    SettingsDialog dialog(&main_window);
    if (dialog.exec() == QDialog::Accepted && settings_saved)
        settings_saved();
}

void SystemTrayManager::exit_application()
{
    QApplication::quit();
}

void SystemTrayManager::update_icon(const QString &icon_path)
{
    if (!tray_icon_)
        return;
    const QIcon icon = system_tray_picture::first_frame_icon(icon_path);
    if (!icon.isNull())
        tray_icon_->setIcon(icon);
}
