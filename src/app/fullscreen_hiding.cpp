#include "fullscreen_hiding.h"

#include "pet_owner.h"
#include "pippaloo.h"

#include "catalogue/config.h"
#include "environment/fullscreen_room.h"
#include "environment/world.h"
#include "objects/desktop_item.h"
#include "objects/particle_effect.h"
#include "platform/seams.h"

#include <algorithm>

namespace {

std::vector<QRect> screens()
{
    const platform::Desktop &desktop = platform::desktop();
    std::vector<QRect> screens;
    for (int index = 0; index < desktop.screen_count(); ++index)
        screens.push_back(desktop.screen_geometry(index));
    return screens;
}

} // namespace

FullscreenHiding::FullscreenHiding(PetOwner &owner) : owner_(owner)
{
    connect(&owner_.heartbeat(), &Heartbeat::beaten, this, [this] { check_in(owner_.heartbeat().world()); });
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &FullscreenHiding::check);
    if (platform::window_lister().tell_active_changes([this] { soon_.start(); }))
        return;
    connect(&timer_, &QTimer::timeout, this, &FullscreenHiding::check);
    timer_.start(CHECK_MS);
}

FullscreenHiding::~FullscreenHiding()
{
    platform::window_lister().tell_active_changes({});
}

void FullscreenHiding::check()
{
    arrange(screens(), platform::window_lister().active_fullscreen_windows());
}

void FullscreenHiding::check_in(const World &world)
{
    // The beat has just looked at the screens and the active windows.
    arrange(world.screens, world.fullscreen_windows);
}

void FullscreenHiding::arrange(const std::vector<QRect> &screens, const std::vector<QRect> &fullscreen_windows)
{
    // Nothing to make room for and nothing to show back: the common case,
    // met at every beat.
    if (fullscreen_windows.empty() && hidden_.empty())
        return;
    const FullscreenRoom room(screens, fullscreen_windows, config::HIDE_OVER_FULLSCREEN);
    std::vector<QWidget *> hiding;
    for (const auto &pet : owner_.pets()) {
        if (room.hides(pet->geometry(), pet->is_dragging()))
            hiding.push_back(pet.get());
        for (DesktopItem *item : pet->items())
            if (room.hides(item->geometry(), item->dragging))
                hiding.push_back(item);
        for (const QPointer<ParticleEffect> &heart : pet->hearts())
            if (heart && room.hides(heart->geometry(), false))
                hiding.push_back(heart);
    }
    // What this hid is judged by where it is, not by whose list holds it:
    // a pet drops a hidden heart from its list when it makes a new one.
    // Nothing hidden is held by the user.
    const auto stays_hidden = [&room](const QPointer<QWidget> &window) {
        return window && room.hides(window->geometry(), false);
    };
    // Shown back first: a pet that left a covered screen (its screen was
    // unplugged) must not stay frozen.
    for (const QPointer<QWidget> &window : hidden_)
        if (window && !stays_hidden(window))
            show_back(*window);
    hidden_.erase(
        std::remove_if(hidden_.begin(), hidden_.end(),
                       [&stays_hidden](const QPointer<QWidget> &window) { return !stays_hidden(window); }),
        hidden_.end());
    for (QWidget *window : hiding) {
        if (std::find(hidden_.begin(), hidden_.end(), window) != hidden_.end()) {
            // Shown meanwhile with every pet (the tray, a pet opened).
            window->hide();
        } else if (window->isVisible()) {
            // What is out of sight for another reason is not this rule's to
            // bring back.
            hide_for_now(*window);
        }
    }
}

void FullscreenHiding::hide_for_now(QWidget &window)
{
    hidden_.emplace_back(&window);
    if (auto *pet = qobject_cast<Pippaloo *>(&window))
        pet->set_making_room(true);
    window.hide();
}

void FullscreenHiding::show_back(QWidget &window)
{
    auto *pet = qobject_cast<Pippaloo *>(&window);
    if (pet)
        pet->set_making_room(false);
    // The tray may have hidden every pet meanwhile: they stay hidden then.
    if (!pet || owner_.pets_showing())
        window.show();
}
