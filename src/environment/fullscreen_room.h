// Which of the program's floating windows (pets, their items and hearts)
// make room for a fullscreen window: those on a screen whose active window
// fills it, a film, a game or a presentation the user is watching.
#pragma once

#include <QRect>
#include <vector>

class FullscreenRoom {
public:
    // `fullscreen_windows` are the active windows that are fullscreen, as
    // the window lister tells them; while `enabled` is off nothing makes room.
    FullscreenRoom(const std::vector<QRect> &screens, const std::vector<QRect> &fullscreen_windows, bool enabled);

    // Whether a floating window of this rectangle hides now: it is on a
    // covered screen (the one holding its middle) and the user is not
    // holding it.
    bool hides(const QRect &floating, bool held) const;

private:
    std::vector<QRect> covered_;
};
