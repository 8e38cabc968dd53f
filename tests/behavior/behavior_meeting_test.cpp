// A pet in a meeting: what it stands on, when it may not meet, its walk to
// its place, its pose facing its partner, and what ends it early.
#include "engine_fixture.h"

#include <functional>
#include <optional>

namespace {

// The screen's bottom less 50 pixels.
constexpr int GROUND = 1030; // of the 1920 by 1080 screen
// After the kind come the window handle (0 for the ground), the height of the line, and its first
// and last column, both inclusive, hence 1919 and not 1920.
const Footing SCREEN_GROUND{Footing::Kind::Ground, 0, GROUND, 0, 1919};

// An empty walk_to_x means the pet poses where it stands. The footing must equal the one the pet
// is on, or meet() refuses the role.
MeetingRole role_with(int partner, std::optional<int> walk_to_x, bool partner_on_left, int duration_ms = 6000,
                      const Footing &footing = SCREEN_GROUND)
{
    MeetingRole role;
    role.partner_id = partner;
    role.footing = footing;
    role.walk_to_x = walk_to_x;
    role.partner_on_left = partner_on_left;
    role.duration_ms = duration_ms;
    return role;
}

class MeetingEngineTest : public EngineTest {};

// Footings are compared whole, so the stretch must be right as well as the height. The second
// screen gives 1024 - 50 = 974 from 1920 to 3199; the window's top gives 600 from 800 to 1299. A
// pet in the air has the default footing.
TEST_F(MeetingEngineTest, APetStandsOnTheGroundOfItsScreenOrTheShownTopOfAWindow)
{
    fakes::FakeWindowLister lister;
    lister.windows = {{7, true, QRect(800, 600, 500, 300), QStringLiteral("Notes")}};
    desktop.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Row {
        const char *name;
        QRect pet;
        Footing footing;
    };
    const std::vector<Row> rows = {
        {"on the first screen's ground", QRect(1000, 934, 96, 96), SCREEN_GROUND},
        {"on the second screen's ground", QRect(2000, 878, 96, 96), {Footing::Kind::Ground, 0, 974, 1920, 3199}},
        {"on the window's top", QRect(900, 504, 96, 96), {Footing::Kind::WindowTop, 7, 600, 800, 1299}},
        {"in the air", QRect(900, 300, 96, 96), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // No tick follows, so footing() has to answer from the pet's place and the surroundings
        // known when the engine was built.
        make_engine("black_cat", row.pet);
        EXPECT_EQ(engine->footing(), row.footing);
    }
}

// Each row puts a fresh pet in a state that rules out a meeting, then offers it one. A refusal
// must leave no trace: the activity and the animation stay as they were.
TEST_F(MeetingEngineTest, APetThatIsNotFreeIsNotDrawnIntoAMeeting)
{
    struct Row {
        const char *name;
        const char *type;
        std::function<void(BehaviorManager &)> busy;
        Footing met_on;
    };
    const std::vector<Row> rows = {
        {"asleep", "black_cat", [](BehaviorManager &e) { e.start_activity("sleep", 6000); }, SCREEN_GROUND},
        {"walking to a toy", "black_cat",
         [](BehaviorManager &e) {
             // Set by hand to give a walk that is an activity of its own, with a purpose. Plain
             // wandering does not block a meeting, as the next test shows.
             e.state = "walk";
             e.current_activity = "walk";
         },
         SCREEN_GROUND},
        {"flying", "blue_jay", [](BehaviorManager &e) { e.start_flying(); }, SCREEN_GROUND},
        {"already meeting", "black_cat", [](BehaviorManager &e) { e.meet(role_with(9, std::nullopt, false)); },
         SCREEN_GROUND},
        {"napping while the person is away", "black_cat",
         [](BehaviorManager &e) {
             // Being away only makes the pet sleepy; the update that follows lets it lie down. A
             // failed ASSERT in here leaves the lambda, not the whole test.
             e.person_went_away();
             e.update(e.world());
             ASSERT_TRUE(e.naps());
         },
         SCREEN_GROUND},
        {"grown sleepy, the person away, not lying down yet", "black_cat",
         [](BehaviorManager &e) { e.person_went_away(); }, SCREEN_GROUND},
        {"asked to meet on a surface it is not on",
         "black_cat",
         [](BehaviorManager &) {},
         {Footing::Kind::WindowTop, 7, 600, 800, 1299}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        make_engine(row.type, QRect(1000, 934, 96, 96));
        row.busy(*engine);
        // Taken after the pet was made busy and before the offer, so they hold exactly what the
        // refusal must preserve.
        const std::optional<QString> activity = engine->current_activity;
        const QString animation = sprite().current_animation;
        EXPECT_FALSE(engine->meet(role_with(2, 1100, false, 6000, row.met_on)));
        EXPECT_EQ(engine->current_activity, activity);
        EXPECT_EQ(sprite().current_animation, animation);
        // The pet already meeting keeps its partner 9, so the check is for partner 2 and not for
        // the absence of a meeting.
        EXPECT_FALSE(engine->meeting && engine->meeting->partner_id == 2);
    }
}

// The 2000 ms are 40 ticks of 50 ms counted from meet(), walk included: 10 ticks of walking, one
// tick for the mood change and 29 more until the end.
TEST_F(MeetingEngineTest, AWanderingCatWalksToItsPlaceTurnsToItsPartnerAndPosesUntilTheEnd)
{
    make_engine("black_cat", QRect(1000, 934, 96, 96));
    engine->start_wandering(); // broken off by the meeting
    ASSERT_TRUE(engine->free_to_meet());
    ASSERT_TRUE(engine->meet(role_with(2, 1010, true, 2000)));
    ASSERT_TRUE(engine->meeting);
    EXPECT_EQ(engine->meeting->partner_id, 2);
    EXPECT_FALSE(engine->free_to_meet());
    EXPECT_TRUE(engine->is_moving()) << "the heartbeat serves every step of the walk";

    const int steps = tick_until([&] { return pet->geometry.x() == 1010; }, 100);
    EXPECT_EQ(steps, 10) << "one pixel a tick, straight to its place";
    EXPECT_EQ(sprite().current_animation, "sitting");
    EXPECT_TRUE(sprite().flipped) << "it faces its partner on the left, though it walked right";
    EXPECT_FALSE(engine->is_moving());

    // A sleepy mood would show at once; it waits, and the pose lasts to the
    // meeting's end, 2000 ms after it began.
    engine->mood_timer = engine->mood_duration;
    // The single draw prepared for the mood change, which makes the pet sleepy on this tick.
    random.fractions = {0.5};
    tick();
    EXPECT_EQ(engine->current_mood, "sleepy");
    EXPECT_EQ(sprite().current_animation, "sitting");
    // Had the time started on arrival, this would be 39 instead of 29.
    EXPECT_EQ(tick_until([&] { return !engine->meeting; }, 100), 29);
    EXPECT_EQ(pet->geometry.x(), 1010);
    EXPECT_EQ(engine->state, "idle");
    EXPECT_EQ(sprite().current_animation, "idle");
    EXPECT_FALSE(engine->meeting);
}

// The picture is mirrored when the side it is drawn facing is not the partner's side, so the same
// side gives opposite flags for a cat and a bird. With no walk to make, the pose is there as soon
// as meet() returns.
TEST_F(MeetingEngineTest, EachTurnsToItsPartnerAsItsPicturesAreDrawn)
{
    // Cats are drawn facing right, birds' poses facing left.
    struct Row {
        const char *type;
        bool partner_on_left;
        bool flipped;
        const char *pose;
    };
    const std::vector<Row> rows = {
        {"black_cat", true, true, "sitting"},
        {"black_cat", false, false, "sitting"},
        {"blue_jay", true, false, "squawk"},
        {"blue_jay", false, true, "squawk"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.type) + (row.partner_on_left ? ", partner on the left" : ", on the right"));
        // A 64-pixel window at y 966 ends at 1030, so both species stand on the footing the role
        // names.
        make_engine(row.type, QRect(1000, 966, 64, 64));
        ASSERT_TRUE(engine->meet(role_with(2, std::nullopt, row.partner_on_left)));
        EXPECT_EQ(sprite().current_animation, row.pose);
        EXPECT_EQ(sprite().flipped, row.flipped);
    }
}

TEST_F(MeetingEngineTest, CarriedOffPickedUpOrLeftAloneByThePersonItLeavesTheMeeting)
{
    struct Row {
        const char *name;
        std::function<void()> ends;
        bool naps_then;
    };
    // The lambdas reach pet and engine through the fixture when they are called, so they act on
    // the ones make_engine() built for the current row.
    const std::vector<Row> rows = {
        {"dropped in the air",
         [this] {
             // The tick has to notice that the pet is no longer on the meeting's footing; nothing
             // tells the engine of the move.
             pet->geometry.moveTo(1000, 500);
             tick();
         },
         false},
        {"picked up", [this] { engine->leave_meeting(); }, false},
        {"the person went away",
         [this] {
             engine->person_went_away();
             tick();
         },
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        make_engine("black_cat", QRect(1000, 934, 96, 96));
        // The place to walk to is 100 pixels off, so the meeting is broken off with a target still
        // set, which must be cleared too.
        ASSERT_TRUE(engine->meet(role_with(2, 1100, false)));
        row.ends();
        EXPECT_FALSE(engine->meeting);
        EXPECT_FALSE(engine->target_x) << "no walk left over";
        EXPECT_EQ(engine->naps(), row.naps_then);
        // The pet dropped in the air counts as free again at once, before it has landed.
        EXPECT_EQ(engine->free_to_meet(), !row.naps_then);
        if (!row.naps_then) {
            EXPECT_EQ(engine->state, "idle");
        }
    }
}

TEST_F(MeetingEngineTest, AHoveringBirdComesDownBesideTheNearestRestingBirdInSight)
{
    // Birds of 64-pixel windows, which stand 57 pixels apart side by side.
    const auto bird_at = [](int id, int x, bool free = true) {
        PetPlace bird;
        bird.id = id;
        bird.geometry = QRect(x, GROUND - 64, 64, 64);
        bird.animal_type = "bird";
        bird.footing = SCREEN_GROUND;
        bird.free = free;
        return bird;
    };
    // Made from a bird at x 950, so it is near, free and on the right ground, and its species
    // alone rules it out.
    PetPlace cat = bird_at(5, 950);
    cat.animal_type = "cat";
    struct Row {
        const char *name;
        int hovering_x;
        std::vector<PetPlace> others;
        std::optional<int> lands_at_x;
    };
    // The landing place is 57 pixels to the side the bird comes from. For the bird at 1850 the
    // right side would be 1907, and 1907 + 64 runs past the screen's end at 1920, so 1793 on the
    // left is taken. A bird 400 pixels away is in sight, one 700 away is not.
    const std::vector<Row> rows = {
        {"beside the nearer of two, on the side it comes from",
         900,
         {bird_at(2, 1400), bird_at(3, 1200)},
         1200 - 57},
        {"from its right, on the right", 900, {bird_at(2, 500)}, 500 + 57},
        {"none in sight", 900, {bird_at(2, 1600)}, std::nullopt},
        {"a busy bird and a cat are no company", 900, {bird_at(2, 1000, false), cat}, std::nullopt},
        {"no room at the screen's end: the other side", 1856, {bird_at(2, 1850)}, 1850 - 57},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        make_engine("blue_jay", QRect(row.hovering_x, 500, 64, 64));
        // The world of the beat knows the bird itself too, as it was at the
        // beat's start: resting where it now hovers, which is no company.
        PetPlace itself = bird_at(1, row.hovering_x);
        // This pointer marks the entry as the hovering bird's own, so that it does not choose
        // itself as the nearest company.
        itself.pet = static_cast<const PetHost *>(pet.get());
        world.pets = row.others;
        world.pets.push_back(itself);
        EXPECT_EQ(engine->land_beside_a_bird(), row.lands_at_x.has_value());
        // Without company the target must stay empty, so a refusal starts no flight.
        EXPECT_EQ(engine->target_x, row.lands_at_x);
        if (row.lands_at_x) {
            EXPECT_EQ(engine->target_y, GROUND - 64);
            EXPECT_TRUE(engine->flight_lands) << "it lands there, not hovers";
        }
    }
}

} // namespace
