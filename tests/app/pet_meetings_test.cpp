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
};

TEST_F(PetMeetingsTest, TwoCowsSideBySideMeetFacingEachOtherAndOnePickedUpFreesTheOther)
{
    Pippaloo &first = owner.open_pet(type("brown_cow"));
    Pippaloo &second = owner.open_pet(type("brown_cow"));
    BehaviorManager &first_engine = first.behavior_manager();
    BehaviorManager &second_engine = second.behavior_manager();
    // The wait drawn for the pair is the shortest (the scripted draws' low end).
    run_behaviour_ticks(20);
    ASSERT_EQ(first_engine.footing(), second_engine.footing()) << "both landed on the ground";
    EXPECT_FALSE(first_engine.meeting);
    run_behaviour_ticks(MeetingPlanner::LEAST_WAIT_MS / BehaviorManager::TICK_MS + 1);
    ASSERT_TRUE(first_engine.meeting && second_engine.meeting);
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
