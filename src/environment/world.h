// The world as the pets see it in one beat: the time, the screens, the
// pointer, the surfaces and perches of the other programs' windows, and where
// every pet is. Looked at once per beat for every pet the beat serves, so
// that no engine asks the window system, or the clock, anything of its own.
#pragma once

#include "environment/desktop_extent.h"
#include "environment/footing.h"
#include "environment/screen_environment.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// Where one pet's window is at the beat's start, what animal it is, and
// what the others need to know to meet it.
struct PetPlace {
    QRect geometry;
    QString type_key;
    // Whose place this is, the pet's host as its engine knows it (`pet`): a
    // pet tells its own place from the others' by it.
    const void *pet = nullptr;
    // The pet's number in the heartbeat, never reused while the program
    // runs: the pets' meetings name their partners by it.
    int id = 0;
    QString animal_type;
    bool can_walk = false;
    Footing footing;
    // Neither asleep, napping, walking to a toy, held, flying, leaping nor meeting.
    bool free = false;
    std::optional<int> meeting_with; // the pet it is meeting now, if any
};

struct World {
    // The time of the beat: wall seconds since the epoch, the local hour (0
    // to 23), and the steady milliseconds the heartbeat plans by.
    double now_seconds = 0;
    int local_hour = 12;
    qint64 steady_ms = 0;

    std::vector<QRect> screens; // in the desktop's order
    QPoint pointer;
    // The active windows that fill their screen (a film, a game), as the
    // window lister tells them.
    std::vector<QRect> fullscreen_windows;
    // What the windows offer, with every screen's ground.
    ScreenEnvironment environment;
    // Every pet the beat serves, itself included, in the heartbeat's order.
    std::vector<PetPlace> pets;

    // The screen a point belongs to (see platform::screen_nearest), and
    // the line a pet whose foot is there stands on.
    QRect screen_nearest(const QPoint &point) const { return platform::screen_nearest(screens, point); }
    int ground_line_under(const QPoint &foot) const { return platform::ground_line(screen_nearest(foot)); }
    platform::HorizontalExtent horizontal_extent() const { return platform::horizontal_extent(screens); }
};
