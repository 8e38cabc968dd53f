// Pets of one owner see each other: two opened side by side meet, each
// facing the other, and a pet picked up out of a meeting leaves its partner
// free at the next beat.
#include "app/pippaloo.h"
#include "catalogue/sprite_manager.h"
#include "owner_fixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

class PetMeetingsTest : public OwnerFixture {
protected:
    static void press(Pippaloo &pet)
    {
        const QPoint centre = pet.pos() + QPoint(48, 48);
        QMouseEvent event(QEvent::MouseButtonPress, pet.mapFromGlobal(centre), centre, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&pet, &event);
    }
    // Runs ticks until `done` holds, at most `limit`; gives the ticks run.
    template <typename Done> int run_until(Done done, int limit)
    {
        int ticks = 0;
        for (; ticks < limit && !done(); ++ticks)
            run_behaviour_ticks(1);
        return ticks;
    }
};

TEST_F(PetMeetingsTest, TwoCowsSideBySideMeetFacingEachOtherAndOnePickedUpFreesTheOther)
{
    Pippaloo &first = owner.open_pet(type("brown_cow"));
    Pippaloo &second = owner.open_pet(type("brown_cow"));
    BehaviorManager &first_engine = first.behavior_manager();
    BehaviorManager &second_engine = second.behavior_manager();
    // The wait drawn for the pair is the shortest (the scripted draws' low end).
    const auto on_the_ground = [](BehaviorManager &engine) {
        return engine.footing().kind == Footing::Kind::Ground;
    };
    run_until([&] { return on_the_ground(first_engine) && on_the_ground(second_engine); }, 100);
    ASSERT_EQ(first_engine.footing().kind, Footing::Kind::Ground);
    ASSERT_EQ(first_engine.footing(), second_engine.footing());
    // The pair is planned from the worlds of the beats, which pets at rest
    // look at a second apart at most: the pair is seen in reach within a
    // second, and met within a second of its wait's end.
    const int wait_ticks = MeetingPlanner::LEAST_WAIT_MS / BehaviorManager::TICK_MS;
    const int sleep_ticks = Heartbeat::LONGEST_SLEEP_MS / BehaviorManager::TICK_MS;
    const int ticks =
        run_until([&] { return first_engine.meeting && second_engine.meeting; }, wait_ticks + 2 * sleep_ticks + 2);
    ASSERT_TRUE(first_engine.meeting && second_engine.meeting);
    EXPECT_GE(ticks, wait_ticks) << "not before the wait is over";
    EXPECT_NE(first_engine.meeting->partner_id, second_engine.meeting->partner_id);

    // Both walk to the middle and graze there, nose to nose.
    run_behaviour_ticks(60);
    Pippaloo &left = first.x() < second.x() ? first : second;
    Pippaloo &right = &left == &first ? second : first;
    EXPECT_EQ(right.x() - left.x(), 86);
    for (Pippaloo *cow : {&left, &right})
        EXPECT_EQ(cow->sprite_manager().current_animation, "eating");
    EXPECT_FALSE(left.sprite_manager().flipped);
    EXPECT_TRUE(right.sprite_manager().flipped);

    press(left);
    EXPECT_FALSE(left.behavior_manager().meeting);
    run_behaviour_ticks(1);
    EXPECT_FALSE(right.behavior_manager().meeting) << "left facing nobody";
    EXPECT_EQ(right.behavior_manager().state, "idle");
}

} // namespace
