// The person leaving and coming back, as the owner of the pets learns it
// from the idle time and tells every pet: they nap while the person is
// away and greet them on their return; their income goes on as ever.
#include "app/pippaloo.h"
#include "behavior/napping.h"
#include "owner_fixture.h"
#include "persistence/progression.h"

namespace {

constexpr qint64 AWAY = napping::AWAY_AFTER_MS;

class AwayWatchTest : public OwnerFixture {
protected:
    // The desktop's answer to the question the watch asked last.
    void answer(std::optional<qint64> idle_ms)
    {
        ASSERT_FALSE(idle.waiting.empty()) << "the watch asked nothing";
        idle.answer(idle_ms);
    }
    // The watch's timer, fired: it asks again.
    void ask_again() { owner.away_watch().ask(); }

    fakes::FakeIdleTime idle;
};

TEST_F(AwayWatchTest, ThePetsNapWhileThePersonIsAwayAndGreetThemOnTheirReturn)
{
    Pippaloo &mochi = owner.open_pet(type("mochi"));
    Pippaloo &crow = owner.open_pet(type("crow"));
    owner.watch_the_person();
    answer(30'000);
    run_behaviour_ticks(100);
    EXPECT_FALSE(mochi.behavior_manager().naps());

    ask_again();
    answer(AWAY);
    run_behaviour_ticks(600);
    EXPECT_TRUE(mochi.behavior_manager().naps());
    EXPECT_TRUE(crow.behavior_manager().naps());

    ask_again();
    answer(120);
    EXPECT_EQ(mochi.behavior_manager().current_activity, "excited");
    EXPECT_EQ(crow.behavior_manager().current_activity, "squawk");
}

TEST_F(AwayWatchTest, APetOpenedWhileThePersonIsAwayNapsWithTheOthers)
{
    owner.open_pet(type("mochi"));
    owner.watch_the_person();
    answer(AWAY * 3);
    Pippaloo &later = owner.open_pet(type("black_cat"));
    run_behaviour_ticks(200);
    EXPECT_TRUE(later.behavior_manager().naps());
}

TEST_F(AwayWatchTest, ADesktopThatCannotTellIsNeverAskedAndNoPetNaps)
{
    idle.tells = false;
    Pippaloo &pet = owner.open_pet(type("mochi"));
    owner.watch_the_person();
    EXPECT_EQ(idle.questions, 0);
    EXPECT_FALSE(owner.away_watch().next_question_in_ms().has_value());
    EXPECT_FALSE(pet.behavior_manager().person_away);
}

TEST_F(AwayWatchTest, TheNextQuestionWaitsAsLongAsThePersonCannotBeAwayYet)
{
    owner.open_pet(type("mochi"));
    owner.watch_the_person();
    answer(AWAY - 60'000);
    EXPECT_EQ(owner.away_watch().next_question_in_ms(), 60'000);
    ask_again();
    answer(AWAY + 1);
    EXPECT_EQ(owner.away_watch().next_question_in_ms(), napping::WATCH_WHILE_AWAY_MS);
}

TEST_F(AwayWatchTest, PassiveIncomeGoesOnWhileThePersonIsAway)
{
    Pippaloo &pet = owner.open_pet(type("mochi"));
    owner.watch_the_person();
    answer(AWAY * 2);
    ASSERT_TRUE(pet.behavior_manager().person_away);
    const long long xp = pet.progression().xp();
    const long long coins = pet.progression().coins();
    pet.passive_progression_gain();
    EXPECT_EQ(pet.progression().xp(), xp + 2);
    EXPECT_EQ(pet.progression().coins(), coins + 4);
}

} // namespace
