// Pairs the pets of one beat into meetings, once for each pair, so both pets
// of a meeting agree on it: a pair that comes into reach, both free, waits a
// moment drawn at random (a meeting does not always come at once), meets if
// it is still in reach then, and meets again only after a cool-down. It also
// tells a pet whose partner left their meeting (held up, gone, closed) to
// stop. Time is handed in; chance comes from the random seam.
#pragma once

#include "meeting.h"

#include <QtGlobal>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class MeetingPlanner {
public:
    // The wait, in milliseconds, between a pair coming into reach and its meeting.
    static constexpr int LEAST_WAIT_MS = 1500;
    static constexpr int LONGEST_WAIT_MS = 6000;
    // Birds rest only a moment or two between flights: two of them wait less.
    static constexpr int BIRDS_LEAST_WAIT_MS = 300;
    static constexpr int BIRDS_LONGEST_WAIT_MS = 1200;
    // Of the pairs that may play, this share plays; the others meet calmly.
    static constexpr double PLAY_SHARE = 0.5;

    struct Meeting {
        int first_id;
        MeetingRole first;
        int second_id;
        MeetingRole second;
    };
    struct Orders {
        std::vector<Meeting> begin;
        std::vector<int> end; // pets to leave the meeting they are in
    };

    // The orders of the beat at `now_ms` (a steady clock) for these pets.
    Orders plan(const std::vector<PetPlace> &pets, qint64 now_ms);

private:
    struct Pair {
        std::optional<qint64> met_at;
        std::optional<qint64> meets_at; // while in reach, when the wait is over
    };
    using PairKey = std::pair<int, int>; // the lower pet id first
    static std::vector<int> partners_left(const std::vector<PetPlace> &pets);
    Meeting arrange(const PetPlace &first, const PetPlace &second) const;
    static int draw_wait(const PetPlace &first, const PetPlace &second);
    void forget_the_gone(const std::vector<PetPlace> &pets, qint64 now_ms);

    std::map<PairKey, Pair> pairs_;
};
