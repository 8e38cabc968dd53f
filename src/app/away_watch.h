// Watches for the person leaving the computer and coming back: asks the
// idle time seam now and then (seldom while the person is there, every few
// seconds while away) and says when the presence changed. The owner of the
// pets tells every pet.
#pragma once

#include "behavior/napping.h"

#include <QObject>
#include <QTimer>
#include <functional>

class AwayWatch : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(napping::Change)>;

    explicit AwayWatch(Listener listener);

    // Asks at once, then as the presence rules say; nothing where the
    // desktop cannot tell the idle time.
    void start();
    // One question. The timer asks; a test asks itself and answers through
    // a fake seam.
    void ask();
    bool person_away() const { return presence_.away(); }
    // When the next question is planned, in milliseconds from the last
    // answer; empty while none is.
    std::optional<qint64> next_question_in_ms() const;

private:
    void take(std::optional<qint64> idle_ms);

    Listener listener_;
    napping::PresenceWatch presence_;
    QTimer timer_;
};
