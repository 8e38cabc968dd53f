// A pet while the person is away: it lies down (once a fall or a flight has
// ended), sleeps on whatever its moods and choosers would do, and greets
// the person when they come back.
#include "engine_fixture.h"

#include "behavior/napping.h"

namespace {

constexpr int GROUND_LINE = 1080 - 50;

class NappingTest : public EngineTest {
protected:
    // Ticks until the pet's nap is under way, at most `limit`.
    int tick_until_napping(int limit = 400)
    {
        return tick_until([this] { return engine->naps(); }, limit);
    }
    QString pose() const { return *napping::nap_pose(pet->type); }
};

TEST_F(NappingTest, APetLiesDownAndSleepsOnWhateverItsMoodsAndChoosersWouldDo)
{
    for (const char *type : {"mochi", "black_cat", "farm_horse", "brown_cow"}) {
        SCOPED_TRACE(type);
        make_engine(type);
        // Left alone, this pet would change its mood at once and walk off
        // at its first decision.
        random.fallback_fraction = 0.0;
        engine->mood_duration = 2 * TICK;
        const QRect where = pet->geometry;

        engine->person_went_away();
        tick();
        ASSERT_TRUE(engine->naps());
        EXPECT_EQ(sprite().current_animation, pose());
        EXPECT_EQ(engine->current_mood, "sleepy");

        tick_until([] { return false; }, 2000); // 100 s
        EXPECT_TRUE(engine->naps());
        EXPECT_EQ(engine->current_mood, "sleepy");
        EXPECT_EQ(pet->geometry, where);
    }
}

TEST_F(NappingTest, AWalkStopsWhereThePetIsAndItLiesDownThere)
{
    make_engine("black_cat", QRect(300, 934, 96, 96));
    engine->start_wandering();
    ASSERT_TRUE(engine->is_moving());
    tick_until([] { return false; }, 5);
    const int x = pet->geometry.x();
    ASSERT_NE(x, 300);

    engine->person_went_away();
    tick();
    EXPECT_TRUE(engine->naps());
    tick_until([] { return false; }, 100);
    EXPECT_EQ(pet->geometry.x(), x);
    // A sleeping pet needs no tick every 50 ms.
    EXPECT_FALSE(engine->is_moving());
}

TEST_F(NappingTest, APetLetGoInTheAirFallsFirstThenLiesDownOnTheGround)
{
    make_engine("black_cat", QRect(1000, 300, 96, 96));
    engine->person_went_away();
    tick_until([] { return false; }, 3);
    EXPECT_FALSE(engine->naps());
    EXPECT_GT(pet->geometry.y(), 300);

    ASSERT_LT(tick_until_napping(), 400);
    EXPECT_EQ(pet->geometry.bottom() + 1, GROUND_LINE);
}

TEST_F(NappingTest, ABirdInFlightGlidesDownAndSitsStillWithoutTakingOffAgain)
{
    make_engine("crow", QRect(500, 500, 64, 64));
    engine->start_flying();
    ASSERT_TRUE(engine->is_flying);
    ASSERT_FALSE(engine->flight_lands);

    engine->person_went_away();
    tick();
    EXPECT_TRUE(engine->is_flying);
    EXPECT_TRUE(engine->flight_lands) << "it glides down instead of flying on";

    ASSERT_LT(tick_until_napping(), 400);
    EXPECT_EQ(pet->geometry.bottom() + 1, GROUND_LINE);
    EXPECT_EQ(sprite().current_animation, "idle");
    const int last_frame = sprite().loaded_animations.at("idle").frame_count - 1;
    EXPECT_EQ(sprite().current_frame, last_frame);
    // Its chooser would take off at every decision (the draws are high).
    tick_until([] { return false; }, 400);
    EXPECT_FALSE(engine->is_flying);
    EXPECT_TRUE(engine->naps());
}

TEST_F(NappingTest, OnThePersonsReturnASleepingPetWakesAndGreets)
{
    struct Case {
        const char *type;
        QRect geometry;
        std::optional<QString> greeting; // none: it wakes to its idle pose
    };
    for (const Case &c : {
             Case{"mochi", QRect(1000, 934, 96, 96), QStringLiteral("excited")},
             Case{"black_cat", QRect(1000, 934, 96, 96), QStringLiteral("jump")},
             Case{"crow", QRect(500, 966, 64, 64), QStringLiteral("squawk")},
             Case{"farm_horse", QRect(1000, 934, 96, 96), std::nullopt},
         }) {
        SCOPED_TRACE(c.type);
        make_engine(c.type, c.geometry);
        engine->person_went_away();
        ASSERT_LT(tick_until_napping(), 400);
        engine->update_mood();

        engine->person_came_back();
        EXPECT_FALSE(engine->naps());
        EXPECT_EQ(engine->current_activity, c.greeting);
        EXPECT_EQ(sprite().current_animation, c.greeting.value_or("idle"));
        EXPECT_EQ(engine->current_mood, engine->moods.front());
    }
}

TEST_F(NappingTest, APetThatHadNotLainDownYetIsLeftToItselfOnTheReturn)
{
    make_engine("black_cat", QRect(1000, 300, 96, 96));
    engine->person_went_away();
    tick();
    engine->person_came_back();
    EXPECT_FALSE(engine->current_activity.has_value());
    EXPECT_EQ(engine->current_mood, "sleepy");

    tick_until([this] { return pet->geometry.bottom() + 1 == GROUND_LINE; }, 400);
    tick_until([] { return false; }, 20);
    EXPECT_FALSE(engine->naps()) << "the person is back: no nap";
}

TEST_F(NappingTest, APetPickedUpInItsSleepLiesDownAgainOnceItHasLanded)
{
    make_engine("black_cat");
    engine->person_went_away();
    ASSERT_LT(tick_until_napping(), 400);

    // What a drag leaves: another picture, and the pet let go in the air.
    sprite().set_animation(config::IDLE_ANIMATION_NAME);
    pet->geometry.moveTo(1000, 400);
    engine->let_go();
    tick();
    EXPECT_FALSE(engine->naps());
    ASSERT_LT(tick_until_napping(), 400);
    EXPECT_EQ(pet->geometry.bottom() + 1, GROUND_LINE);
}

} // namespace
