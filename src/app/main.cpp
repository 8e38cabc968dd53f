// Process entry: the command line, the environment the toolkit needs, then
// the pets and the tray icon.
#include "app/command_line.h"
#include "app/pet_owner.h"
#include "app/pippaloo.h"
#include "app/single_instance.h"
#include "catalogue/config.h"
#include "persistence/preferences.h"
#include "persistence/progression.h"
#include "platform/output.h"
#include "platform/qt_version.h"
#include "platform/termination_signals.h"
#include "platform/window_lister_platform.h"
#include "ui/start_at_login.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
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

// Read with a bare core application, so that --help, --version and mistakes
// are answered without a display and before any stored file is touched.
CommandLineRequest read_command_line(int argc, char **argv)
{
    const QCoreApplication reader(argc, argv);
    return parse_command_line(QCoreApplication::arguments());
}

int finish(const CommandLineRequest &request)
{
    std::fputs(request.output.toUtf8().constData(), stdout);
    std::fputs(request.errors.toUtf8().constData(), stderr);
    return request.exit_code;
}

// On the way out: every pet's stats, the pets open now and the progression,
// in one save of each file, with a last chance, of a few seconds, for
// changes still waiting for another program's lock.
void save_everything(PetOwner &owner)
{
    owner.save_every_pet();
    using namespace std::chrono_literals;
    constexpr auto LAST_CHANCE = 3s;
    constexpr auto EACH_TRY = 250ms;
    ProgressionSystem progression;
    QElapsedTimer waited;
    waited.start();
    bool saved = false;
    while (!saved && waited.elapsed() < std::chrono::milliseconds(LAST_CHANCE).count())
        saved = preferences::save_waiting_changes(EACH_TRY) & progression.save_waiting_changes(EACH_TRY);
    if (!saved)
        platform::print_line("Another Pippaloo kept its files locked; the last changes could not be saved");
}

// What the first locked pet of the command line still needs, if any.
std::optional<QString> first_locked_pet(const CommandLineRequest &request)
{
    if (request.pet_types.isEmpty())
        return std::nullopt;
    const ProgressionSystem progression;
    for (const QString &type : request.pet_types) {
        if (std::optional<QString> locked = locked_pet_message(*find_cat_type(type), progression))
            return locked;
    }
    return std::nullopt;
}

// Screens plugged in, unplugged or resized while the program runs: every
// pet's items and card come back onto a screen (the pets follow on their next
// tick). Queued, so the screens are counted once Qt has settled them.
void follow_screen_changes(QApplication &app)
{
    const auto bring_back = [] {
        QTimer::singleShot(0, [] {
            for (Pippaloo *pet : ACTIVE_PETS)
                pet->keep_belongings_on_screen();
        });
    };
    const auto watch = [&app, bring_back](QScreen *screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &app, bring_back);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(&app, &QGuiApplication::screenAdded, &app, [watch, bring_back](QScreen *screen) {
        watch(screen);
        bring_back();
    });
    QObject::connect(&app, &QGuiApplication::screenRemoved, &app, bring_back);
}

// The catalogue entries of the pets to open: those asked for, else those open
// when the program last ended, else the one chosen last.
std::vector<const PetTypeEntry *> pets_to_open(const CommandLineRequest &request)
{
    std::vector<const PetTypeEntry *> pets;
    for (const QString &type : request.pet_types)
        pets.push_back(find_cat_type(type));
    if (pets.empty())
        pets = pets_open_last_time(preferences::get_open_pets(), ProgressionSystem());
    if (pets.empty())
        pets.push_back(&config::last_chosen_entry());
    return pets;
}

} // namespace

int main(int argc, char **argv)
{
    // Notices show at once, also when the output is piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    prepare_environment();

    const CommandLineRequest request = read_command_line(argc, argv);
    if (!request.run)
        return finish(request);

    if (const std::optional<QString> locked = first_locked_pet(request)) {
        std::fputs(locked->toUtf8().constData(), stderr);
        return USAGE_ERROR;
    }
    SingleInstance instance;
    if (instance.hand_over(request.pet_types)) {
        platform::print_line("[Pippaloo] Already running: the pet opens there");
        return 0;
    }

    config::initialize();
    if (request.debug)
        config::DEBUG_MODE = true;
    const std::vector<const PetTypeEntry *> pets = pets_to_open(request);

    platform::follow_the_desktop_scale();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("Pippaloo");
    platform::quit_on_termination_signals();
    follow_screen_changes(app);
    start_at_login::refresh();
    platform::report_window_source(config::DEBUG_MODE);

    PetOwner owner;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&owner] { save_everything(owner); });
    QObject::connect(&owner, &PetOwner::every_pet_closed, &app, &QCoreApplication::quit);
    owner.open_at_start(pets);
    owner.create_tray();
    owner.watch_the_person();
    instance.serve([&owner](const QString &type) {
        if (type.isEmpty())
            owner.open_pet();
        else
            owner.open_pet(*find_cat_type(type));
    });

    return app.exec();
}
