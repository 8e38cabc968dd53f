// Keeps the pets, their items and hearts out of sight on a screen whose
// active window is fullscreen, and brings each back where it was when the
// fullscreen ends. What hides stays alive: only its window is hidden, and a
// hidden pet stays where it is while its moods and stats run on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <vector>

class PetOwner;

struct World;

// It looks after every beat of the pets, in the beat's world, and whenever
// the window lister tells of a change of the active window; where the
// lister cannot tell, every CHECK_MS as well.
class FullscreenHiding : public QObject {
    Q_OBJECT
public:
    // Often enough that a film's first frames play without a pet over them.
    // A look costs no round trip to the window system unless it told of a
    // change.
    static constexpr int CHECK_MS = 250;

    explicit FullscreenHiding(PetOwner &owner);
    ~FullscreenHiding() override;
    FullscreenHiding(const FullscreenHiding &) = delete;
    FullscreenHiding &operator=(const FullscreenHiding &) = delete;

    // Looks at the screens and their active windows now, hides what lies
    // on a covered screen and shows back what no longer does.
    void check();

private:
    void check_in(const World &world);
    void arrange(const std::vector<QRect> &screens, const std::vector<QRect> &fullscreen_windows);
    void hide_for_now(QWidget &window);
    void show_back(QWidget &window);

    PetOwner &owner_;
    QTimer timer_{this};
    // Started by the lister's word, which comes while it reads the desktop:
    // the look follows once the reading is done.
    QTimer soon_{this};
    // The windows this hid, and only those: a removed item, hidden as well,
    // or pets the tray hid must not come back with them.
    std::vector<QPointer<QWidget>> hidden_;
};
