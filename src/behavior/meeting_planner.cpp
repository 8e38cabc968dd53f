/*
 * Turns the pets of one beat into orders: which meetings begin and which pets leave theirs. plan()
 * goes through every pair in the list and keeps a record for a pair from beat to beat, first with
 * the time its wait runs out, then with the time it met. These times are compared with the one
 * handed in, so successive calls must use the same clock.
 */
#include "meeting_planner.h"

#include "platform/seams.h"

#include <algorithm>
#include <set>

// A meeting holds only while both pets name each other. If 1 names 2, but 2 names nobody, names 3
// or is missing from the list, 1 is told to leave.
std::vector<int> MeetingPlanner::partners_left(const std::vector<PetPlace> &pets)
{
    std::vector<int> left;
    for (const PetPlace &pet : pets) {
        if (!pet.meeting_with)
            continue;
        const auto partner = std::find_if(pets.begin(), pets.end(),
                                          [&pet](const PetPlace &other) { return other.id == *pet.meeting_with; });
        if (partner == pets.end() || partner->meeting_with != pet.id)
            left.push_back(pet.id);
    }
    return left;
}

MeetingPlanner::Meeting MeetingPlanner::arrange(const PetPlace &first, const PetPlace &second) const
{
    platform::RandomSource &random = platform::random();
    // The random number is drawn only for a pair that can play; for the others && stops before it.
    const bool plays = meeting::can_play(first, second) && random.fraction() < PLAY_SHARE;
    if (!plays) {
        const auto [first_role, second_role] = meeting::roles(first, second, MeetingKind::Calm);
        return {first.id, first_role, second.id, second_role};
    }
    // Either may lead the run.
    const bool first_leads = random.between(0, 1) == 0;
    const PetPlace &leader = first_leads ? first : second;
    const PetPlace &follower = first_leads ? second : first;
    const auto [leader_role, follower_role] = meeting::roles(leader, follower, MeetingKind::Play);
    return {leader.id, leader_role, follower.id, follower_role};
}

int MeetingPlanner::draw_wait(const PetPlace &first, const PetPlace &second)
{
    const auto bird = [](const PetPlace &pet) { return pet.animal_type == QLatin1String("bird"); };
    if (bird(first) && bird(second))
        return platform::random().between(BIRDS_LEAST_WAIT_MS, BIRDS_LONGEST_WAIT_MS);
    return platform::random().between(LEAST_WAIT_MS, LONGEST_WAIT_MS);
}

void MeetingPlanner::forget_the_gone(const std::vector<PetPlace> &pets, qint64 now_ms)
{
    const auto present = [&pets](int id) {
        return std::any_of(pets.begin(), pets.end(), [id](const PetPlace &pet) { return pet.id == id; });
    };
    for (auto pair = pairs_.begin(); pair != pairs_.end();) {
        // Once the cool-down is over and no wait is running, a record says no more than having
        // none, so it can go.
        const bool cooled = !pair->second.met_at || now_ms - *pair->second.met_at >= meeting::PAIR_COOLDOWN_MS;
        const bool idle = cooled && !pair->second.meets_at;
        const bool gone = !present(pair->first.first) || !present(pair->first.second);
        pair = idle || gone ? pairs_.erase(pair) : std::next(pair);
    }
}

MeetingPlanner::Orders MeetingPlanner::plan(const std::vector<PetPlace> &pets, qint64 now_ms)
{
    Orders orders;
    orders.end = partners_left(pets);
    std::set<int> taken;
    for (std::size_t i = 0; i < pets.size(); ++i) {
        for (std::size_t j = i + 1; j < pets.size(); ++j) {
            const PetPlace &a = pets[i];
            const PetPlace &b = pets[j];
            // Sorted ids give a pair one record whatever the order of the list: 7 and 3 become (3,
            // 7), as 3 and 7 do.
            const PairKey key = std::minmax(a.id, b.id);
            const auto known = pairs_.find(key);
            if (!meeting::may_meet(a, b)) {
                // Out of reach or busy: the wait starts afresh next time.
                if (known != pairs_.end())
                    known->second.meets_at.reset();
                continue;
            }
            Pair &pair = pairs_[key];
            if (pair.met_at && now_ms - *pair.met_at < meeting::PAIR_COOLDOWN_MS)
                continue;
            // Drawn once and kept: a new draw at each beat would keep moving the moment.
            if (!pair.meets_at)
                pair.meets_at = now_ms + draw_wait(a, b);
            // A pet joins at most one new meeting a beat. A pair held back for that keeps its
            // expired wait and can meet at a later beat.
            if (now_ms < *pair.meets_at || taken.count(a.id) || taken.count(b.id))
                continue;
            pair.meets_at.reset();
            pair.met_at = now_ms;
            taken.insert({a.id, b.id});
            orders.begin.push_back(arrange(a, b));
        }
    }
    forget_the_gone(pets, now_ms);
    return orders;
}
