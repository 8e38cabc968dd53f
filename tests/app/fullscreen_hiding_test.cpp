// Pets, items and hearts make room for a fullscreen window on their screen:
// they hide while it is the active window there, stay where they were with
// their time running, and come back as they were; nothing else is touched.
#include "app/pet_owner.h"
#include "app/pippaloo.h"
#include "objects/desktop_item.h"
#include "objects/particle_effect.h"
#include "owner_fixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

const QRect LEFT(0, 0, 1920, 1080);
const QRect RIGHT(1920, 0, 1920, 1080);

// The lister is there before the owner, whose hiding asks it at once
// whether it tells of changes of the active window: this one does.
struct ListerThatTells {
    ListerThatTells() { lister.tells = true; }
    fakes::FakeWindowLister lister;
};

class FullscreenHidingTest : public ListerThatTells, public OwnerFixture {
protected:
    void SetUp() override
    {
        OwnerFixture::SetUp();
        desktop.screens = {LEFT, RIGHT};
    }
    // A pet on each screen; the left one with a ball beside it and a heart
    // rising, in the air, where only being held or frozen keeps a pet.
    void open_two_pets()
    {
        left = &owner.open_pet(mochi());
        right = &owner.open_pet(mochi());
        right->move(2600, 934);
        left->move(800, 400);
        left->spawn_item("BlueBall-Sheet.png", "toy", "CatToys");
        left->spawn_particle();
        ASSERT_EQ(left->items().size(), 1u);
        ASSERT_EQ(left->hearts().size(), 1u);
        ball = left->items().front();
        heart = left->hearts().front();
    }
    void go_fullscreen(std::vector<QRect> windows)
    {
        lister.fullscreen = std::move(windows);
        owner.fullscreen_hiding().check();
    }

    Pippaloo *left = nullptr;
    Pippaloo *right = nullptr;
    DesktopItem *ball = nullptr;
    QPointer<ParticleEffect> heart;
};

TEST_F(FullscreenHidingTest, WhatIsOnTheCoveredScreenHidesAndComesBackWhereItWas)
{
    open_two_pets();
    const QPoint pet_at = left->pos();
    const QPoint ball_at = ball->pos();
    go_fullscreen({LEFT});
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(ball->isVisible());
    EXPECT_FALSE(heart->isVisible());
    EXPECT_TRUE(right->isVisible()) << "the other screen's pet stays";
    // The heart of a meal served just before: it hides as well, and the
    // hidden one, which the pet drops from its list for it, stays hidden.
    left->spawn_particle();
    owner.fullscreen_hiding().check();
    EXPECT_FALSE(left->hearts().back()->isVisible());
    ASSERT_TRUE(heart);
    EXPECT_FALSE(heart->isVisible());

    // Ten seconds behind a film: the pet does not fall, its moods run on.
    const int mood_timer = left->behavior_manager().mood_timer;
    run_behaviour_ticks(200);
    EXPECT_EQ(left->pos(), pet_at);
    EXPECT_EQ(ball->pos(), ball_at);
    EXPECT_GT(left->behavior_manager().mood_timer, mood_timer);
    EXPECT_NE(right->behavior_manager().mood_timer, 0) << "the other pet lives on as ever";

    go_fullscreen({});
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(ball->isVisible());
    EXPECT_EQ(left->pos(), pet_at);
    run_behaviour_ticks(40);
    EXPECT_GT(left->pos().y(), pet_at.y()) << "back in sight, it falls as a pet in the air does";
}

TEST_F(FullscreenHidingTest, NothingHidesThatTheUserHoldsOrWhileTheSwitchIsOff)
{
    open_two_pets();
    const QPoint grip = left->geometry().center();
    QMouseEvent press(QEvent::MouseButtonPress, left->mapFromGlobal(grip), grip, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(left, &press);
    ASSERT_TRUE(left->is_dragging());
    go_fullscreen({LEFT});
    EXPECT_TRUE(left->isVisible()) << "held by the user";
    EXPECT_FALSE(ball->isVisible());

    config::HIDE_OVER_FULLSCREEN = false;
    owner.fullscreen_hiding().check();
    EXPECT_TRUE(ball->isVisible()) << "switched off, what hid comes back";
    config::initialize();
}

TEST_F(FullscreenHidingTest, WhatIsHiddenForAnotherReasonStaysHidden)
{
    open_two_pets();
    ball->hide(); // removed by the user: it stays in its pet's list, hidden
    go_fullscreen({LEFT});
    owner.hide_pets(); // the tray hides the pets meanwhile
    go_fullscreen({});
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(ball->isVisible());
    EXPECT_FALSE(left->making_room()) << "out of sight by the tray, it lives as the others do";

    // The tray shows every pet while a film plays: the one over it stays out of sight.
    go_fullscreen({LEFT});
    owner.show_pets();
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
}

TEST_F(FullscreenHidingTest, APetWhoseScreenIsUnpluggedComesBackAndLivesOn)
{
    open_two_pets();
    go_fullscreen({RIGHT});
    ASSERT_FALSE(right->isVisible());
    ASSERT_TRUE(right->making_room());

    desktop.screens = {LEFT};
    owner.fullscreen_hiding().check();
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(right->making_room());
    run_behaviour_ticks(40);
    EXPECT_TRUE(LEFT.contains(right->geometry().center())) << "brought onto the screen left";
}

TEST_F(FullscreenHidingTest, ItLooksWhenTheListerTellsOfAChangeAndAfterEveryBeat)
{
    open_two_pets();
    lister.fullscreen = {LEFT};
    lister.tell();
    EXPECT_TRUE(left->isVisible()) << "told while the lister reads, it looks only once that is done";
    for (int turn = 0; turn < 10 && left->isVisible(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(left->isVisible());

    // Unannounced, the window is no longer fullscreen: the next beat's look knows.
    lister.fullscreen = {};
    run_behaviour_ticks(1);
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(ball->isVisible());
}

TEST_F(FullscreenHidingTest, APetBehindAFullscreenWindowMeetsNobody)
{
    open_two_pets();
    ASSERT_TRUE(right->place().free) << "idle on the ground, it may meet";
    go_fullscreen({RIGHT});
    EXPECT_FALSE(right->place().free) << "its engine is paused: a meeting would never go on";
    go_fullscreen({});
    EXPECT_TRUE(right->place().free);
}

TEST_F(FullscreenHidingTest, APetHoldsStillFromTheFirstLookThatKnowsOfTheFullscreenWindow)
{
    // Before the look that hides it: a pet standing on the window that
    // fills its screen would otherwise ride it up, and come back there.
    open_two_pets();
    const QPoint in_the_air = left->pos();
    lister.fullscreen = {LEFT};
    run_behaviour_ticks(40);
    EXPECT_EQ(left->pos(), in_the_air);
    lister.fullscreen = {};
    run_behaviour_ticks(40);
    EXPECT_GT(left->pos().y(), in_the_air.y()) << "it falls again once the window is no longer fullscreen";
}

} // namespace
