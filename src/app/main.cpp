// Process entry: the environment the toolkit needs, then the first pet and
// the tray icon.
#include "app/pippaloo.h"
#include "catalogue/config.h"
#include "ui/system_tray.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

// Settings the toolkit reads when it starts; a user's own choice wins.
void prepare_environment()
{
#if defined(Q_OS_MACOS)
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
#endif
    // Pets draw nothing with OpenGL; without this the xcb platform loads its
    // GL integration, which roughly triples the memory of a pet.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Pets place their own windows, which Wayland does not allow: run them
    // through XWayland unless the user picked a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char **argv)
{
    // Notices show at once, also when the output is piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    prepare_environment();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("Pippaloo");
    config::initialize();

    auto first_pet = std::make_unique<Pippaloo>(config::last_chosen_entry());
    first_pet->show();
    Pippaloo *first = first_pet.get();
    auto tray = std::make_unique<SystemTrayManager>(*first, [first] { first->spawn_companion_pet(); });
    tray->create_tray_icon();
    first_pet->set_tray_manager(std::move(tray));

    return app.exec();
}
