#include "system_tray.h"

#include "platform/output.h"

#include "catalogue/config.h"
#include "ui/settings_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int ICON_SIDE = 32;
const QString DEFAULT_ICON_PATH =
    QStringLiteral("sprites/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual/Idle.png");

// The whole picture (every frame of a sheet) shrunk to fit the tray, smoothed:
// the tray icon is the one place where pixel art is not kept sharp.
QIcon tray_picture(const QString &relative_path)
{
    const QString path = config::get_resource_path(relative_path);
    if (!QFileInfo::exists(path))
        return {};
    const QPixmap picture(path);
    if (picture.isNull())
        return {};
    return QIcon(picture.scaled(ICON_SIDE, ICON_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
    QIcon icon = tray_picture(DEFAULT_ICON_PATH);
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
    const auto add_row = [this](const QString &text, std::function<void()> work) {
        auto *action = new QAction(text, &main_window);
        QObject::connect(action, &QAction::triggered, menu.get(), std::move(work));
        menu->addAction(action);
    };
    add_row("Show Pet", [this] { main_window.show(); });
    add_row("Hide Pet", [this] { main_window.hide(); });
    menu->addSeparator();
    add_row("➕ Spawn Another Pet", [this] {
        if (spawn_companion_pet)
            spawn_companion_pet();
    });
    menu->addSeparator();
    add_row("⚙️ Settings", [this] { show_settings(); });
    menu->addSeparator();
    add_row("❌ Exit All Pets", [this] { exit_application(); });
}

void SystemTrayManager::on_tray_activated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick)
        return;
    if (main_window.isVisible())
        main_window.hide();
    else
        main_window.show();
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
    const QIcon icon = tray_picture(icon_path);
    if (!icon.isNull())
        tray_icon_->setIcon(icon);
}
