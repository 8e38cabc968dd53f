/*
 * Runs the engine's periodic decision on scripted random numbers and checks what a pet of a given
 * species and mood starts, or that it starts nothing. A test builds an engine for a pet type, sets
 * mood, animations and clock, then calls update_activities() or runs whole ticks. The fixture
 * turns the engine's public state into a short text, so one table can compare walks, flights,
 * poses and timed activities. Order matters: the window list is set before look() reads it, and
 * the draws are scripted just before the decision that takes them.
 */
#include "engine_fixture.h"

namespace {

// The window that gives surfaces to jump to and perches; its first perch,
// which the fallback draw picks, is its top-left corner, where a bird stands
// on the top edge.
const platform::RawWindow SAMPLE_WINDOW{1, true, QRect(100, 200, 800, 600), QStringLiteral("Editor")};

// Swapped in for the black cat's own map, these names open the rows a little cat cannot use: a
// happy cat then dances at 0.15 and waits at 0.44. Dropping a name moves its share to another
// animation and changes the expected outcomes.
const QStringList MOCHI_LIKE = {"idle",   "idle2", "waiting", "laydown",   "sleep", "sleepy",
                                "eating", "dance", "excited", "surprised", "cry",   "sad",
                                "box1",   "box2",  "box3",    "sick1",     "sick2"};

class ChooserTest : public EngineTest {
protected:
    // What the decision started, in a word or two.
    QString outcome() const
    {
        // Flight is tested first because it shows in a flag and two targets, not in an activity
        // name. Both coordinates must match the perch exactly to count as a perch flight.
        if (engine->is_flying) {
            // Feet on the top edge at 200 put the pet's top at 200 less its height, so a bird 64
            // high aims at (100, 136).
            const QPoint first_perch(100, 200 - pet->geometry.height());
            const bool to_perch = engine->target_x == first_perch.x() && engine->target_y == first_perch.y();
            return to_perch ? "perch flight" : "flight";
        }
        // Wandering and jumping to a window both run as "walk"; the jump also has a target_y. The
        // optional is tested for presence, so a target of 0 would still read as a jump. "jump
        // 2500" in the table is something else: an activity named "jump" with its duration.
        if (engine->current_activity == "walk")
            return engine->target_y ? "jump" : "wander";
        if (engine->current_activity)
            return QStringLiteral("%1 %2").arg(*engine->current_activity).arg(engine->activity_duration);
        // A bird resting on a perch has no activity, so its pose can be told only by the sprite:
        // "idle" with looping off.
        if (!pet->sprites.animation_loop && pet->sprites.current_animation == "idle")
            return "perch pose";
        return "nothing";
    }

    void scan_sample_window()
    {
        // Filling the list is not enough: the world learns of the window when look() runs.
        lister.windows = {SAMPLE_WINDOW};
        look();
    }

    fakes::FakeWindowLister lister;
};

TEST_F(ChooserTest, DecisionsFollowTheRuleRowsOfEachSpecies)
{
    struct Row {
        const char *name;
        const char *type;
        const char *mood;
        bool wander;
        bool windows;
        std::deque<double> draws; // birds: the take-off draw first
        const char *outcome;
        // Left empty, the pet type keeps its own animations.
        std::optional<QStringList> animations = std::nullopt;
    };
    // Many rows sit on a threshold or just below it, since a share excludes its upper end. With
    // wandering allowed and a window known, a cat wanders at 0.29 and jumps at 0.3; from 0.38 on,
    // the mood's rows decide with that same number. Without a window, 0.3 goes on to the rows and
    // gives "idle2 3000".
    const std::vector<Row> rows = {
        // A little cat lacks "excited", "dance" and "waiting": their shares go down to "idle2".
        {"happy little cat", "black_cat", "happy", false, false, {0.1}, "idle2 3000"},
        {"playful little cat", "black_cat", "playful", false, false, {0.1}, "attack 2000"},
        {"playful little cat, no tickle", "black_cat", "playful", false, false, {0.84}, "nothing"},
        {"playful little cat jumps", "black_cat", "playful", false, false, {0.83}, "jump 2500"},
        {"sad little cat without laydown", "black_cat", "sad", false, false, {0.85}, "nothing"},
        {"cat wanders below 0.3", "black_cat", "happy", true, false, {0.29}, "wander"},
        {"cat at 0.3 jumps instead", "black_cat", "happy", true, true, {0.3}, "jump"},
        {"no window to jump to", "black_cat", "happy", true, false, {0.3}, "idle2 3000"},
        {"jump with wandering off", "black_cat", "happy", false, true, {0.1}, "jump"},
        {"cat at 0.38 uses the rows", "black_cat", "happy", false, true, {0.38}, "idle2 3000"},
        {"full happy cat, dance", "black_cat", "happy", false, false, {0.15}, "dance 4000", MOCHI_LIKE},
        {"full happy cat, waiting", "black_cat", "happy", false, false, {0.44}, "waiting 2500", MOCHI_LIKE},
        {"full happy cat at 0.45", "black_cat", "happy", false, false, {0.45}, "idle2 3000", MOCHI_LIKE},
        {"full happy cat at 0.8", "black_cat", "happy", false, false, {0.8}, "nothing", MOCHI_LIKE},
        {"full sleepy cat at 0.94", "black_cat", "sleepy", false, false, {0.94}, "waiting 3000", MOCHI_LIKE},
        {"full sleepy cat at 0.95", "black_cat", "sleepy", false, false, {0.95}, "nothing", MOCHI_LIKE},
        {"full sad cat", "black_cat", "sad", false, false, {0.55}, "sick2 3500", {{"sick2", "idle"}}},
        {"horse wanders below 0.4", "farm_horse", "calm", true, false, {0.39}, "wander"},
        {"calm horse at 0.4", "farm_horse", "calm", true, false, {0.4}, "eating 5000"},
        {"calm horse at 0.69", "farm_horse", "calm", true, false, {0.69}, "eating 5000"},
        {"calm horse at 0.7", "farm_horse", "calm", true, false, {0.7}, "nothing"},
        {"calm horse idles with wandering off", "farm_horse", "calm", false, false, {0.39}, "idle 4000"},
        {"sleepy horse lies down", "farm_horse", "sleepy", false, false, {0.39}, "laydown 6000"},
        {"sleepy horse sleeps", "farm_horse", "sleepy", false, false, {0.79}, "sleep 7000"},
        {"energetic horse", "farm_horse", "energetic", false, false, {0.49}, "eating 4000"},
        {"happy horse has no rows", "farm_horse", "happy", false, false, {0.1}, "nothing"},
        {"cow wanders below 0.35", "brown_cow", "sleepy", true, false, {0.34}, "wander"},
        {"sleepy cow at 0.35", "brown_cow", "sleepy", true, false, {0.35}, "sleep 7000"},
        {"sleepy cow at 0.5", "brown_cow", "sleepy", true, false, {0.5}, "idle 4000"},
        {"sleepy cow at 0.8", "brown_cow", "sleepy", true, false, {0.8}, "nothing"},
        {"peaceful cow", "brown_cow", "peaceful", true, false, {0.69}, "eating 6000"},
        {"grazing cow", "brown_cow", "grazing", true, false, {0.69}, "eating 5000"},
        {"bird takes off", "crow", "perched", true, true, {0.61}, "flight"},
        {"perched bird to a perch", "crow", "perched", true, true, {0.6, 0.39, 0.59}, "perch flight"},
        {"perched bird flies at random", "crow", "perched", true, true, {0.6, 0.39, 0.6}, "flight"},
        {"perched bird, no perch known", "crow", "perched", true, false, {0.6, 0.39, 0.1}, "flight"},
        {"perched bird squawks", "crow", "perched", true, true, {0.6, 0.54}, "squawk 2000"},
        {"perched bird rests", "crow", "perched", true, true, {0.6, 0.55}, "perch pose"},
        {"active bird to a perch", "crow", "active", true, true, {0.6, 0.49, 0.69}, "perch flight"},
        {"active bird flies at random", "crow", "active", true, true, {0.6, 0.49, 0.7}, "flight"},
        {"active bird, no perch known", "crow", "active", true, false, {0.6, 0.1}, "flight"},
        {"active bird squawks", "crow", "active", true, true, {0.6, 0.64}, "squawk 2000"},
        {"active bird at 0.65", "crow", "active", true, true, {0.6, 0.65}, "nothing"},
        {"chirping bird squawks", "crow", "chirping", true, true, {0.6, 0.49}, "squawk 2500"},
        {"chirping bird flies", "crow", "chirping", true, true, {0.6, 0.5}, "flight"},
        {"chirping bird at 0.75", "crow", "chirping", true, true, {0.6, 0.75}, "nothing"},
        {"chirping bird that cannot squawk",
         "crow",
         "chirping",
         true,
         true,
         {0.6, 0.1},
         "flight",
         QStringList{"fly", "idle", "walk"}},
        {"sleepy bird", "crow", "sleepy", true, true, {0.6, 0.1}, "nothing"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        lister.windows.clear(); // before the engine, which looks at once
        make_engine(row.type);
        pet->type.can_walk = row.wander;
        // The map is replaced after the engine was built, so these rows need the decision to look
        // names up in the pet's type at the moment it runs.
        if (row.animations) {
            pet->type.animations = AnimationMap();
            for (const QString &name : *row.animations)
                pet->type.animations.insert_or_assign(name, AnimationSource{name + ".png", std::nullopt});
        }
        if (row.windows)
            scan_sample_window();
        // Set by hand, so that the outcome does not depend on the mood the engine started with.
        engine->current_mood = row.mood;
        const bool bird = engine->animal_type == "bird";
        // One tick short of the interval, so the single call below is the one that decides. A
        // bird's clock starts at 950 of its 1000 ms.
        engine->wander_timer = (bird ? 1000 : config::WANDER_INTERVAL) - TICK;
        // For a bird, 0.61 takes off at once, while 0.6 passes on to a second draw for the mood's
        // rows; a third can choose between a perch and a random flight. Numbers needed beyond the
        // script come from the fake's fallback.
        random.fractions = row.draws;

        engine->update_activities();

        EXPECT_EQ(outcome(), row.outcome);
        EXPECT_TRUE(random.fractions.empty()) << "draws left over";
        // The clock restarts with the decision itself, also when nothing was started.
        EXPECT_EQ(engine->wander_timer, 0);
    }
}

TEST_F(ChooserTest, MochiNeverChoosesAndItsClockStandsStill)
{
    make_engine("mochi");
    pet->type.can_walk = true;
    // A thousand calls are 50 seconds of pet time, many times the interval after which another cat
    // would decide.
    for (int i = 0; i < 1000; ++i)
        engine->update_activities();
    EXPECT_EQ(engine->wander_timer, 0);
    EXPECT_EQ(random.fraction_calls, 0);
    EXPECT_EQ(outcome(), "nothing");
}

TEST_F(ChooserTest, PetsDecideOnceEachIntervalWhileNothingStarts)
{
    struct Row {
        const char *type;
        int activity_frequency;
        int interval_calls;
    };
    // Calls times frequency is constant: 200 for the cat and the cow, 100 for the crow. Doubling
    // the frequency from 5 to 10 halves the cat's 40 calls to 20.
    for (const Row &row : {Row{"black_cat", 5, 40}, Row{"brown_cow", 5, 40}, Row{"crow", 5, 20},
                           Row{"black_cat", 10, 20}, Row{"black_cat", 1, 200}, Row{"crow", 10, 10}}) {
        SCOPED_TRACE(std::string(row.type) + " at frequency " + std::to_string(row.activity_frequency));
        config::ACTIVITY_FREQUENCY = row.activity_frequency;
        make_engine(row.type);
        engine->current_mood = QStringLiteral("no rows"); // every decision starts nothing
        random.fallback_fraction = 0.5;                   // and no bird takes off
        std::vector<int> decision_calls;
        for (int call = 1; call <= 3 * row.interval_calls; ++call) {
            // With a mood that starts nothing, a change in the number of draws is the sign that a
            // decision took place.
            const int draws = random.fraction_calls;
            engine->update_activities();
            if (random.fraction_calls != draws)
                decision_calls.push_back(call);
        }
        // Three intervals in a row show that the clock restarts from zero without drifting: 40, 80
        // and 120 for a cat at frequency 5.
        EXPECT_EQ(decision_calls,
                  (std::vector<int>{row.interval_calls, 2 * row.interval_calls, 3 * row.interval_calls}));
    }
}

TEST_F(ChooserTest, BirdDecidesAgainAsSoonAsALongFlightEnds)
{
    // Along the ground, so the flight that times out ends where the bird stands.
    make_engine("crow", QRect(500, 966, 64, 64));
    random.fallback_fraction = 0.5;                  // the decisions after landing do not take off
    engine->current_mood = QStringLiteral("sleepy"); // and start nothing
    // The perch is 1300 pixels away, 325 ticks at four pixels each, so the flight's time limit
    // ends it first. By then the bird's one-second decision clock has long run out.
    Perch far_away;
    far_away.x = 1800;
    far_away.y = 966;
    engine->fly_to_perch(far_away);
    int draws = random.fraction_calls;
    while (engine->is_flying) {
        EXPECT_EQ(random.fraction_calls, draws) << "no decision in flight";
        tick();
    }
    EXPECT_GT(random.fraction_calls, draws); // decided in the tick of the landing
    draws = random.fraction_calls;
    // A bird's interval is 20 ticks: 19 pass without a draw and the next one decides.
    for (int i = 0; i < 19; ++i)
        tick();
    EXPECT_EQ(random.fraction_calls, draws);
    tick();
    EXPECT_GT(random.fraction_calls, draws);
}

} // namespace
