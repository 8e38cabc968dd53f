// Who may meet whom, where each pet of a meeting goes and which way it
// turns, and which animation each kind shows.
#include "behavior/behavior_manager.h"
#include "behavior/meeting.h"
#include "catalogue/cat_types.h"
#include "catalogue/config.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int GROUND = 1030;
// The fields are the kind, a number that tells windows apart, the height of the line, and the left
// and right ends. Both ends belong to the stretch: a 96-pixel pet pushed against the right end 899
// has its middle at 852 and covers 804 to 899.
const Footing SCREEN_GROUND{Footing::Kind::Ground, 0, GROUND, 0, 1919};
// Shares kind, number and line with SCREEN_GROUND, so only the ends 1920 to 3839 tell the two
// grounds apart.
const Footing OTHER_SCREEN{Footing::Kind::Ground, 0, GROUND, 1920, 3839};
const Footing WINDOW_TOP{Footing::Kind::WindowTop, 7, 400, 300, 899};
// The same window's top, the stretch right of another window that covers its middle.
const Footing WINDOW_TOP_PAST_A_COVER{Footing::Kind::WindowTop, 7, 400, 700, 899};

// A free pet of a 96-pixel window whose middle is at `middle`, standing on `footing`.
PetPlace pet_at(int id, int middle, const Footing &footing = SCREEN_GROUND, const char *animal = "cat",
                bool can_walk = true)
{
    PetPlace pet;
    pet.id = id;
    // The rectangle starts 48 pixels left of `middle` and ends on the footing's line: on the
    // ground its top is 1030 - 96 = 934.
    pet.geometry = QRect(middle - 48, footing.line - 96, 96, 96);
    pet.animal_type = animal;
    pet.can_walk = can_walk;
    pet.footing = footing;
    pet.free = true;
    return pet;
}

// Adds half the width to the target x, or to the present x when the role has no walk, so the
// tables can be written in middles. QRect::center() would give one pixel less for an even width,
// 499 instead of 500.
int middle_after(const PetPlace &pet, const MeetingRole &role)
{
    return role.walk_to_x.value_or(pet.geometry.x()) + pet.geometry.width() / 2;
}

TEST(MeetingRule, TwoFreePetsOnOneStretchWithinTwoWidthsMayMeet)
{
    struct Row {
        const char *name;
        PetPlace a;
        PetPlace b;
        bool meet;
    };
    // Built apart from the table because pet_at returns a free pet. The pair is otherwise fit to
    // meet, 100 pixels apart on one stretch, so only the flag can make the answer no.
    PetPlace asleep = pet_at(2, 600);
    asleep.free = false;
    // Both pets carry a default Footing, so their footings are equal. The row shows that equal
    // footings are not enough: there must be something to stand on.
    PetPlace in_the_air = pet_at(1, 500, Footing{});
    PetPlace also_in_the_air = pet_at(2, 600, Footing{});
    // Two widths are 2 * 96 = 192 pixels between the middles, and the limit itself is near enough:
    // 692 - 500 = 192 may meet, 693 - 500 = 193 may not. In the rows refused for their footing the
    // pets are closer than that, 40 pixels for the two screens, so distance cannot be the reason.
    const std::vector<Row> rows = {
        {"side by side on the ground", pet_at(1, 500), pet_at(2, 600), true},
        {"two widths apart, either way round", pet_at(1, 692), pet_at(2, 500), true},
        {"a pixel beyond two widths", pet_at(1, 500), pet_at(2, 693), false},
        {"on one spot", pet_at(1, 500), pet_at(2, 500), true},
        {"one is not free", pet_at(1, 500), asleep, false},
        {"the grounds of two screens", pet_at(1, 1900), pet_at(2, 1940, OTHER_SCREEN), false},
        {"one window's top", pet_at(1, 750, WINDOW_TOP), pet_at(2, 850, WINDOW_TOP), true},
        {"the ground and a window's top", pet_at(1, 500), pet_at(2, 550, WINDOW_TOP), false},
        {"two stretches of one top", pet_at(1, 690, WINDOW_TOP), pet_at(2, 750, WINDOW_TOP_PAST_A_COVER), false},
        {"both in the air", in_the_air, also_in_the_air, false},
        {"a pet and itself", pet_at(1, 500), pet_at(1, 500), false},
    };
    // "on one spot" and "a pet and itself" differ only in the second id, 2 against 1, so that
    // refusal comes from the id and not from the distance of zero.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(meeting::may_meet(row.a, row.b), row.meet);
    }
}

TEST(MeetingRule, AWindowsTopHoldsAPetWhileItMovesTheGroundOnlyWhereItIs)
{
    // The same window after a move: line and left end differ, so == fails, but kind and number
    // still match, and for a window that makes it the same holder.
    Footing moved = WINDOW_TOP;
    moved.line += 30;
    moved.left += 40;
    EXPECT_TRUE(WINDOW_TOP.same_holder(moved));
    EXPECT_FALSE(WINDOW_TOP == moved);
    // For the ground, a matching kind, number and line do not suffice, since both screens have
    // those in common; here the stretch decides.
    EXPECT_FALSE(SCREEN_GROUND.same_holder(OTHER_SCREEN));
    EXPECT_FALSE(SCREEN_GROUND.same_holder(WINDOW_TOP));
    EXPECT_FALSE(Footing{}.same_holder(SCREEN_GROUND));
}

TEST(MeetingRoles, CalmPetsEndSideBySideFacingEachOtherAndEndTogether)
{
    struct Row {
        const char *name;
        PetPlace a;
        PetPlace b;
        int left_middle; // where each stands once both are there
        int right_middle;
    };
    // Two walkers share the way: between 500 and 700 the midpoint is 600, and each stops 43 short
    // of it, at 557 and 643, which leaves 86 between the middles. If one cannot walk, the other
    // goes all the way, to 700 - 86 = 614. At the window's end 870 + 43 = 913 would hang over, so
    // the right pet is held at 852 and the left one goes back to 766.
    const std::vector<Row> rows = {
        {"both walk, meeting halfway", pet_at(1, 700), pet_at(2, 500), 557, 643},
        {"only the left one walks", pet_at(1, 500), pet_at(2, 700, SCREEN_GROUND, "cat", false), 614, 700},
        {"only the right one walks", pet_at(1, 500, SCREEN_GROUND, "horse", false), pet_at(2, 680), 500, 586},
        {"neither walks", pet_at(1, 500, SCREEN_GROUND, "cat", false),
         pet_at(2, 650, SCREEN_GROUND, "horse", false), 500, 650},
        {"at a window's end the stretch holds them", pet_at(1, 860, WINDOW_TOP), pet_at(2, 880, WINDOW_TOP), 766,
         852},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto [a_role, b_role] = meeting::roles(row.a, row.b, MeetingKind::Calm);
        // center() is one pixel off the middle for both pets alike, so the comparison still tells
        // who is left; on a tie it is a. The first row has a on the right, which checks that
        // places follow position and not argument order.
        const bool a_left = row.a.geometry.center().x() <= row.b.geometry.center().x();
        const int a_middle = middle_after(row.a, a_role);
        const int b_middle = middle_after(row.b, b_role);
        EXPECT_EQ(a_left ? a_middle : b_middle, row.left_middle);
        EXPECT_EQ(a_left ? b_middle : a_middle, row.right_middle);
        EXPECT_EQ(a_role.partner_on_left, !a_left);
        EXPECT_EQ(b_role.partner_on_left, a_left);
        EXPECT_EQ(a_role.partner_id, row.b.id);
        EXPECT_EQ(b_role.partner_id, row.a.id);
        EXPECT_EQ(a_role.kind, MeetingKind::Calm);
        // A target that is present means a walk, even one of no distance, so for a pet that cannot
        // walk it has to be empty and not merely equal to its present x.
        EXPECT_FALSE(!row.a.can_walk && a_role.walk_to_x) << "a pet that cannot walk was sent walking";
        // The longer walk fits in the meeting, with time to spare for the pose.
        EXPECT_EQ(a_role.duration_ms, b_role.duration_ms);
        for (const auto &[pet, role] : {std::pair{row.a, a_role}, std::pair{row.b, b_role}}) {
            // Counts whole steps and drops a shorter last one. In the first row each pet has 57
            // pixels to go, so the meeting must outlast 57 / step ticks by more than 2000 ms.
            const int walk_ticks =
                std::abs(role.walk_to_x.value_or(pet.geometry.x()) - pet.geometry.x()) / role.step;
            EXPECT_GT(role.duration_ms, walk_ticks * BehaviorManager::TICK_MS + 2000);
            EXPECT_EQ(role.footing, pet.footing);
        }
    }
}

TEST(MeetingRoles, InPlayTheLeaderRunsAwayAndTheFollowerEndsBehindIt)
{
    // The leader right of the follower runs right; near the window's end it runs only as far as the top goes.
    struct Row {
        const char *name;
        PetPlace leader;
        PetPlace follower;
        int leader_middle;
        bool leader_faces_left;
    };
    // The leader runs 90 pixels, 600 to 690 or 500 to 410, and the follower stops 86 behind it. On
    // the window's top 820 + 90 = 910 lies past the last possible middle, 852, so the leader stops
    // there and the follower at 852 - 86 = 766.
    const std::vector<Row> rows = {
        {"runs right, away from the follower", pet_at(1, 600), pet_at(2, 500), 690, true},
        {"runs left, away from the follower", pet_at(1, 500), pet_at(2, 600), 410, false},
        {"stopped by the window's end", pet_at(1, 820, WINDOW_TOP), pet_at(2, 760, WINDOW_TOP), 852, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The first argument leads and the first role of the pair is its own; swapping the
        // arguments would turn the chase round.
        const auto [leader, follower] = meeting::roles(row.leader, row.follower, MeetingKind::Play);
        EXPECT_EQ(leader.kind, MeetingKind::Play);
        EXPECT_EQ(middle_after(row.leader, leader), row.leader_middle);
        const int behind = row.leader_faces_left ? -86 : 86;
        EXPECT_EQ(middle_after(row.follower, follower), row.leader_middle + behind);
        // After the run the leader's partner is on the side it came from: having run right, it has
        // the follower on its left.
        EXPECT_EQ(leader.partner_on_left, row.leader_faces_left);
        EXPECT_EQ(follower.partner_on_left, !row.leader_faces_left);
        EXPECT_GT(leader.step, config::WALK_SPEED) << "a play is a run";
    }
}

TEST(MeetingRoles, OnlyCatsThatBothWalkPlay)
{
    struct Row {
        const char *name;
        PetPlace a;
        PetPlace b;
    };
    const std::vector<Row> rows = {
        {"a cat and a cow", pet_at(1, 500), pet_at(2, 600, SCREEN_GROUND, "cow")},
        {"a cat and one that stays put", pet_at(1, 500), pet_at(2, 600, SCREEN_GROUND, "cat", false)},
        {"two birds", pet_at(1, 500, SCREEN_GROUND, "bird"), pet_at(2, 600, SCREEN_GROUND, "bird")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(meeting::can_play(row.a, row.b));
        // Asking for Play does not force it: roles() falls back to Calm for a pair that cannot
        // play, so the kind has to be read from the role and not taken from the request.
        EXPECT_EQ(meeting::roles(row.a, row.b, MeetingKind::Play).first.kind, MeetingKind::Calm);
    }
    // Two walking cats at the same distance on the same ground do play, which ties the refusals
    // above to the animal and to can_walk.
    EXPECT_TRUE(meeting::can_play(pet_at(1, 500), pet_at(2, 600)));
}

TEST(MeetingAnimations, EachKindShowsItsNearestFriendlyAnimation)
{
    struct Row {
        const char *type;
        MeetingKind kind;
        const char *animation;
    };
    const std::vector<Row> rows = {
        {"black_cat", MeetingKind::Calm, "sitting"}, {"black_cat", MeetingKind::Play, "jump"},
        {"mochi", MeetingKind::Calm, "waiting"},     {"mochi", MeetingKind::Play, "excited"},
        {"brown_cow", MeetingKind::Calm, "eating"},  {"farm_horse", MeetingKind::Calm, "idle"},
        {"blue_jay", MeetingKind::Calm, "squawk"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(meeting::friendly_animation(*find_cat_type(row.type), row.kind), row.animation);
    }
    // Every type of the catalogue has what it is asked to show, and it is no rest.
    for (const PetTypeEntry &type : CAT_TYPES) {
        // Play is asked of cows and horses too, so friendly_animation needs an answer the type
        // owns even where roles() would settle on Calm.
        for (const MeetingKind kind : {MeetingKind::Calm, MeetingKind::Play}) {
            SCOPED_TRACE(type.key.toStdString());
            const QString animation = meeting::friendly_animation(type, kind);
            EXPECT_TRUE(type.has_animation(animation)) << animation.toStdString();
            EXPECT_FALSE(meeting::is_rest(animation));
        }
    }
}

} // namespace
