// The planner pairs pets once per pair: a pair in reach waits its drawn
// moment, meets once, and not again before the cool-down; a pet whose
// partner left is told to stop.
#include "behavior/meeting_planner.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// All pets share this footing, so in these tests distance, freedom and kind decide who meets.
const Footing GROUND{Footing::Kind::Ground, 0, 1030, 0, 1919};

// Places the pet by its middle, so the gap between two pets is the difference of their `middle`
// values: 120 is in reach below, 400 is not.
PetPlace pet_at(int id, int middle, const char *animal = "cow")
{
    PetPlace pet;
    pet.id = id;
    pet.geometry = QRect(middle - 48, GROUND.line - 96, 96, 96);
    pet.animal_type = animal;
    pet.can_walk = true;
    pet.footing = GROUND;
    pet.free = true;
    return pet;
}

// The pets of the beat after `meeting` began, as their engines would report them.
std::vector<PetPlace> meeting_now(std::vector<PetPlace> pets, const MeetingPlanner::Meeting &meeting)
{
    for (PetPlace &pet : pets) {
        if (pet.id == meeting.first_id)
            pet.meeting_with = meeting.second_id;
        if (pet.id == meeting.second_id)
            pet.meeting_with = meeting.first_id;
        pet.free = !pet.meeting_with;
    }
    return pets;
}

class MeetingPlannerTest : public testing::Test {
protected:
    fakes::ScriptedRandom random;
    MeetingPlanner planner;
};

TEST_F(MeetingPlannerTest, APairInReachMeetsOnceItsDrawnWaitIsOverAndBothAgree)
{
    const std::vector<PetPlace> pets = {pet_at(1, 500), pet_at(2, 620)};
    random.wholes = {2500};
    EXPECT_TRUE(planner.plan(pets, 10'000).begin.empty());
    EXPECT_EQ(random.last_range, std::pair(MeetingPlanner::LEAST_WAIT_MS, MeetingPlanner::LONGEST_WAIT_MS));
    EXPECT_TRUE(planner.plan(pets, 12'499).begin.empty());

    const MeetingPlanner::Orders orders = planner.plan(pets, 12'500);
    ASSERT_EQ(orders.begin.size(), 1u);
    const MeetingPlanner::Meeting &meeting = orders.begin.front();
    EXPECT_EQ(meeting.first.partner_id, meeting.second_id);
    EXPECT_EQ(meeting.second.partner_id, meeting.first_id);
    EXPECT_NE(meeting.first_id, meeting.second_id);
    EXPECT_EQ(random.whole_calls, 1) << "the wait is drawn once, not at every beat";

    // Birds rest a moment or two only: two of them wait less.
    MeetingPlanner birds_planner;
    birds_planner.plan({pet_at(1, 500, "bird"), pet_at(2, 560, "bird")}, 0);
    EXPECT_EQ(random.last_range,
              std::pair(MeetingPlanner::BIRDS_LEAST_WAIT_MS, MeetingPlanner::BIRDS_LONGEST_WAIT_MS));
}

TEST_F(MeetingPlannerTest, LeavingReachOrBeingBusyStartsTheWaitAfresh)
{
    random.wholes = {2000, 2000, 2000};
    const std::vector<PetPlace> near = {pet_at(1, 500), pet_at(2, 620)};
    std::vector<PetPlace> busy = near;
    busy[1].free = false;
    const std::vector<PetPlace> apart = {pet_at(1, 500), pet_at(2, 900)};

    planner.plan(near, 0);
    planner.plan(apart, 1000);
    EXPECT_TRUE(planner.plan(near, 2500).begin.empty()) << "the first wait would have ended at 2000";
    planner.plan(busy, 3000);
    EXPECT_TRUE(planner.plan(near, 4000).begin.empty());
    EXPECT_TRUE(planner.plan(near, 5999).begin.empty());
    EXPECT_EQ(planner.plan(near, 6000).begin.size(), 1u);
}

TEST_F(MeetingPlannerTest, APairMeetsAgainOnlyAfterTheCoolDown)
{
    const std::vector<PetPlace> pets = {pet_at(1, 500), pet_at(2, 620)};
    random.wholes = {1500, 1500};
    planner.plan(pets, 0);
    ASSERT_EQ(planner.plan(pets, 1500).begin.size(), 1u);
    // The meeting is over; they stay side by side.
    const qint64 cooled = 1500 + meeting::PAIR_COOLDOWN_MS;
    EXPECT_TRUE(planner.plan(pets, 20'000).begin.empty());
    EXPECT_TRUE(planner.plan(pets, cooled - 1).begin.empty());
    EXPECT_TRUE(planner.plan(pets, cooled).begin.empty()) << "a new wait begins";
    EXPECT_EQ(planner.plan(pets, cooled + 1500).begin.size(), 1u);
}

TEST_F(MeetingPlannerTest, APetMeetsOnePartnerAtATimeAndTheThirdMeetsWhenOneIsFree)
{
    const std::vector<PetPlace> pets = {pet_at(1, 500), pet_at(2, 600), pet_at(3, 700)};
    planner.plan(pets, 0);
    const MeetingPlanner::Orders orders = planner.plan(pets, MeetingPlanner::LEAST_WAIT_MS);
    ASSERT_EQ(orders.begin.size(), 1u);
    const std::vector<PetPlace> during = meeting_now(pets, orders.begin.front());
    EXPECT_TRUE(planner.plan(during, 5000).begin.empty()) << "the pets meeting are not free";
    // Once they are free again, the third pet's pairs have their turn.
    planner.plan(pets, 10'000);
    const MeetingPlanner::Orders later = planner.plan(pets, 10'000 + MeetingPlanner::LEAST_WAIT_MS);
    ASSERT_EQ(later.begin.size(), 1u);
    const MeetingPlanner::Meeting &second = later.begin.front();
    EXPECT_TRUE(second.first_id == 3 || second.second_id == 3);
}

TEST_F(MeetingPlannerTest, APetWhosePartnerLeftTheMeetingIsToldToStop)
{
    std::vector<PetPlace> pets = {pet_at(1, 500), pet_at(2, 620), pet_at(3, 1500), pet_at(4, 1700)};
    pets[0].meeting_with = 2;
    pets[1].meeting_with = 1; // still meeting each other
    pets[2].meeting_with = 4; // 4 was picked up and left
    for (PetPlace &pet : pets)
        pet.free = false;
    std::vector<PetPlace> closed = pets;
    closed.erase(closed.begin()); // 1 was closed; 2 is left alone
    EXPECT_EQ(planner.plan(pets, 0).end, std::vector<int>{3});
    EXPECT_EQ(planner.plan(closed, 100).end, (std::vector<int>{2, 3}));
}

TEST_F(MeetingPlannerTest, WalkingCatsPlayAtTheDrawnShareWithTheDrawnLeader)
{
    struct Row {
        const char *name;
        const char *animal;
        double play_draw;
        int leader_draw;
        MeetingKind kind;
        int leader;
    };
    const std::vector<Row> rows = {
        {"cats below the share play, the first leading", "cat", 0.49, 0, MeetingKind::Play, 1},
        {"cats below the share play, the second leading", "cat", 0.1, 1, MeetingKind::Play, 2},
        {"cats above the share meet calmly", "cat", 0.5, 0, MeetingKind::Calm, 1},
        {"cows never play", "cow", 0.0, 0, MeetingKind::Calm, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        MeetingPlanner fresh;
        const std::vector<PetPlace> pets = {pet_at(1, 500, row.animal), pet_at(2, 620, row.animal)};
        random.wholes = {MeetingPlanner::LEAST_WAIT_MS, row.leader_draw};
        random.fractions = {row.play_draw};
        fresh.plan(pets, 0);
        const MeetingPlanner::Orders orders = fresh.plan(pets, MeetingPlanner::LEAST_WAIT_MS);
        ASSERT_EQ(orders.begin.size(), 1u);
        EXPECT_EQ(orders.begin.front().first.kind, row.kind);
        EXPECT_EQ(orders.begin.front().first_id, row.leader) << "in a play the first role leads";
        random.wholes.clear();
        random.fractions.clear();
    }
}

} // namespace
