// The rules of the pets' naps while the person is away: when the person
// counts as away and as back, how often the idle time is worth asking,
// what a pet does about the absence at a tick, and the poses it sleeps and
// greets in. Pure: the owner of the pets reads the idle time, each pet's
// engine acts on the changes (behavior_napping.cpp).
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

struct PetTypeEntry;

namespace napping {

// After this long without keyboard or mouse input the person is away.
constexpr qint64 AWAY_AFTER_MS = 5 * 60 * 1000;
// While away, the first input is looked for this often; the idle time is
// never asked more often.
constexpr qint64 WATCH_WHILE_AWAY_MS = 3000;
// A desktop that did not answer is asked again after this long.
constexpr qint64 RETRY_AFTER_MS = 60 * 1000;

enum class Change { None, WentAway, CameBack };

// The person's presence, from one idle time reading after another.
class PresenceWatch {
public:
    // A reading of the idle time, or nothing when the desktop did not
    // answer: that counts as present, so that no pet sleeps on for an
    // answer that never comes.
    Change take(std::optional<qint64> idle_ms);
    bool away() const { return away_; }
    // How long after the last reading the next one is worth taking: while
    // present, the person cannot be away before the idle time reaches the
    // threshold, so nothing is asked until then.
    qint64 next_reading_in_ms() const { return next_in_ms_; }

private:
    bool away_ = false;
    qint64 next_in_ms_ = 0;
};

// What a pet does about the person's absence at one tick.
enum class NapStep {
    Asleep,  // it sleeps on
    Wait,    // a fall or a leap is under way, or a glide down: it ends first
    Land,    // a bird in the air glides down to something that holds it
    LieDown, // it lies down where it is (a bird sits still on its perch)
};

struct NapSituation {
    bool flies = false;        // a bird
    bool airborne = false;     // falling or leaping; for a bird, in flight
    bool flight_lands = false; // the bird's flight ends on something that holds it
    bool held = true;          // for a bird: something holds it where it is
    bool asleep = false;       // its nap (or a sleep in its bed) is under way
};

NapStep nap_step(const NapSituation &situation);

// The animation a pet of this type naps in: a bird sits in its standing
// pose; the others lie down, or sit where they cannot. Nothing for a type
// with none of these.
std::optional<QString> nap_pose(const PetTypeEntry &pet_type);
// Its excited or happy animation, the nearest it has; nothing for a type
// that has none (it wakes to its idle pose).
std::optional<QString> greeting(const PetTypeEntry &pet_type);

} // namespace napping
