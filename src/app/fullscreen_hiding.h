// Keeps the pets, their items and hearts out of sight on a screen whose
// active window is fullscreen, and brings each back where it was when the
// fullscreen ends. What hides stays alive: only its window is hidden, and a
// hidden pet stays where it is while its moods and stats run on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

class PetOwner;

class FullscreenHiding : public QObject {
    Q_OBJECT
public:
    // Often enough that a film's first frames play without a pet over them.
    // A look costs no round trip to the window system unless it told of a
    // change.
    static constexpr int CHECK_MS = 250;

    explicit FullscreenHiding(PetOwner &owner);

    // Looks at the screens and their active windows now, hides what lies
    // on a covered screen and shows back what no longer does.
    void check();

private:
    void hide_for_now(QWidget &window);
    void show_back(QWidget &window);

    PetOwner &owner_;
    QTimer timer_{this};
    // The windows this hid, and only those: a removed item, hidden as well,
    // or pets the tray hid must not come back with them.
    std::vector<QPointer<QWidget>> hidden_;
};
