#include "environment/world_builder.h"

#include "platform/output.h"
#include "platform/seams.h"

WorldBuilder::WorldBuilder(const bool &debug_mode, const bool &climb_on_windows)
    : debug_mode_(debug_mode), climb_on_windows_(climb_on_windows)
{
}

void WorldBuilder::debug_line(const QString &line) const
{
    if (debug_mode_)
        platform::print_line(line);
}

const World &WorldBuilder::look(std::vector<PetPlace> pets)
{
    const platform::Clock &clock = platform::clock();
    world_.now_seconds = clock.now_seconds();
    world_.local_hour = clock.local_hour();
    world_.steady_ms = clock.steady_ms();
    world_.pointer = platform::desktop().cursor_pos();
    world_.pets = std::move(pets);
    std::vector<QRect> screens = platform::desktop_screens();
    if (windows_due(world_.steady_ms, screens))
        list_windows(world_.steady_ms, std::move(screens));
    // After the listing, which reads what the window system told meanwhile:
    // a window that went fullscreen is known in the same look as its new size.
    world_.fullscreen_windows = platform::window_lister().active_fullscreen_windows();
    looked_ = true;
    return world_;
}

const World &WorldBuilder::world()
{
    return looked_ ? world_ : look({});
}

bool WorldBuilder::windows_due(qint64 now_ms, const std::vector<QRect> &screens) const
{
    if (!listed_at_ms_ || screens != world_.screens || climb_on_windows_ != climbing_at_listing_)
        return true;
    // A steady clock that went back (another clock handed in) lists again too.
    const qint64 age = now_ms - *listed_at_ms_;
    const platform::WindowLister &lister = platform::window_lister();
    const qint64 every_ms = lister.tells_every_change() ? LIST_ANYWAY_EVERY_MS : LIST_EVERY_MS;
    return age < 0 || age >= every_ms || lister.change_count() != changes_at_listing_;
}

void WorldBuilder::list_windows(qint64 now_ms, std::vector<QRect> screens)
{
    const platform::WindowLister &lister = platform::window_lister();
    // Taken before listing: a change during the listing brings another one.
    changes_at_listing_ = lister.change_count();
    listed_at_ms_ = now_ms;
    climbing_at_listing_ = climb_on_windows_;
    std::vector<platform::RawWindow> listed;
    if (!climb_on_windows_)
        debug_line(QStringLiteral("🔍 Pets stay on the ground: climbing on windows is switched off"));
    else if (!lister.can_list_windows())
        debug_line(QStringLiteral("🔍 Window scanning not available on this desktop"));
    else
        listed = lister.list_windows();
    world_.screens = std::move(screens);
    world_.environment = ScreenEnvironment(listed, world_.screens, debug_mode_);
}
