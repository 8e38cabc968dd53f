// When two pets meet, and how: the rule that lets two free pets on one
// surface meet, where each of them goes and which way it turns, and the
// friendly animation each kind shows. Pure: the pets are described, not
// asked, so the rule is tested with plain tables.
#pragma once

#include "environment/world.h"

#include <QString>
#include <optional>
#include <utility>

struct PetTypeEntry;

enum class MeetingKind {
    Calm, // they turn to each other and show their kind's friendly pose
    Play, // one runs a few steps, the other follows, then they play
};

// What one pet of a meeting is told to do.
struct MeetingRole {
    int partner_id = 0;
    MeetingKind kind = MeetingKind::Calm;
    Footing footing;              // where the meeting takes place
    std::optional<int> walk_to_x; // where its window's left edge goes first, if it moves
    int step = 1;                 // pixels a tick on the way there
    bool partner_on_left = false; // the side it faces once there
    int duration_ms = 0;          // the whole meeting, walk included
};

namespace meeting {

// Two pets may meet when both are free, stand on the same stretch and
// their middles lie at most this many of the wider pet's widths apart.
constexpr double REACH_IN_WIDTHS = 2.0;
// A pair meets at most once in this time.
constexpr qint64 PAIR_COOLDOWN_MS = 3 * 60 * 1000;

// How far apart the middles of two pets of these window widths are when
// they stand side by side, nose to nose without stepping into each other.
int side_by_side(int width, int other_width);

bool in_reach(const PetPlace &a, const PetPlace &b);
bool may_meet(const PetPlace &a, const PetPlace &b);
// Cats that both walk may play; any other pair meets calmly.
bool can_play(const PetPlace &a, const PetPlace &b);

// The two roles of a meeting of `a` and `b`; in a play `a` leads: it runs
// a few steps away and `b` follows.
std::pair<MeetingRole, MeetingRole> roles(const PetPlace &a, const PetPlace &b, MeetingKind kind);

// The animation a pet of this type shows in a meeting of that kind: the
// nearest friendly one it has (cats sit and look, or play; cows graze; the
// horse stands by; birds chirp).
QString friendly_animation(const PetTypeEntry &pet_type, MeetingKind kind);

// Whether the animation is one of rest a meeting must not wake a pet from.
bool is_rest(const QString &animation);

} // namespace meeting
