#include "meeting_planner.h"

#include "platform/seams.h"

#include <algorithm>
#include <set>

std::vector<int> MeetingPlanner::partners_left(const std::vector<Neighbour> &pets)
{
    std::vector<int> left;
    for (const Neighbour &pet : pets) {
        if (!pet.meeting_with)
            continue;
        const auto partner = std::find_if(pets.begin(), pets.end(), [&pet](const Neighbour &other) {
            return other.pet_id == *pet.meeting_with;
        });
        if (partner == pets.end() || partner->meeting_with != pet.pet_id)
            left.push_back(pet.pet_id);
    }
    return left;
}

MeetingPlanner::Meeting MeetingPlanner::arrange(const Neighbour &first, const Neighbour &second) const
{
    platform::RandomSource &random = platform::random();
    const bool plays = meeting::can_play(first, second) && random.fraction() < PLAY_SHARE;
    if (!plays) {
        const auto [first_role, second_role] = meeting::roles(first, second, MeetingKind::Calm);
        return {first.pet_id, first_role, second.pet_id, second_role};
    }
    // Either may lead the run.
    const bool first_leads = random.between(0, 1) == 0;
    const Neighbour &leader = first_leads ? first : second;
    const Neighbour &follower = first_leads ? second : first;
    const auto [leader_role, follower_role] = meeting::roles(leader, follower, MeetingKind::Play);
    return {leader.pet_id, leader_role, follower.pet_id, follower_role};
}

int MeetingPlanner::draw_wait(const Neighbour &first, const Neighbour &second)
{
    const auto bird = [](const Neighbour &pet) { return pet.animal_type == QLatin1String("bird"); };
    if (bird(first) && bird(second))
        return platform::random().between(BIRDS_LEAST_WAIT_MS, BIRDS_LONGEST_WAIT_MS);
    return platform::random().between(LEAST_WAIT_MS, LONGEST_WAIT_MS);
}

void MeetingPlanner::forget_the_gone(const std::vector<Neighbour> &pets, qint64 now_ms)
{
    const auto present = [&pets](int id) {
        return std::any_of(pets.begin(), pets.end(), [id](const Neighbour &pet) { return pet.pet_id == id; });
    };
    for (auto pair = pairs_.begin(); pair != pairs_.end();) {
        const bool cooled = !pair->second.met_at || now_ms - *pair->second.met_at >= meeting::PAIR_COOLDOWN_MS;
        const bool idle = cooled && !pair->second.meets_at;
        const bool gone = !present(pair->first.first) || !present(pair->first.second);
        pair = idle || gone ? pairs_.erase(pair) : std::next(pair);
    }
}

MeetingPlanner::Orders MeetingPlanner::plan(const std::vector<Neighbour> &pets, qint64 now_ms)
{
    Orders orders;
    orders.end = partners_left(pets);
    std::set<int> taken;
    for (std::size_t i = 0; i < pets.size(); ++i) {
        for (std::size_t j = i + 1; j < pets.size(); ++j) {
            const Neighbour &a = pets[i];
            const Neighbour &b = pets[j];
            const PairKey key = std::minmax(a.pet_id, b.pet_id);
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
            if (!pair.meets_at)
                pair.meets_at = now_ms + draw_wait(a, b);
            if (now_ms < *pair.meets_at || taken.count(a.pet_id) || taken.count(b.pet_id))
                continue;
            pair.meets_at.reset();
            pair.met_at = now_ms;
            taken.insert({a.pet_id, b.pet_id});
            orders.begin.push_back(arrange(a, b));
        }
    }
    forget_the_gone(pets, now_ms);
    return orders;
}
