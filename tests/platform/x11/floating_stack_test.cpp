// Where the pets, items and hearts belong in the X11 stacking order: above
// the user's windows, below the program's own menus and dialogs, in layers.
#include "platform/x11/floating_stack.h"

#include <gtest/gtest.h>

namespace {

using platform::x11::floating_restack;
using platform::x11::Restack;
using platform::x11::StackedWindow;
using platform::x11::StackRole;

// Only the order of these numbers shows in the expected results: a higher one ends nearer the top.
// In ANewPetAboveAHeart the pet (2) goes over window 10 first, and the heart (3) then goes over
// the pet.
constexpr int BED = 0, PET = 2, HEART = 3;

StackedWindow floating(std::uint32_t id, int layer)
{
    return {id, StackRole::Floating, layer};
}
StackedWindow own(std::uint32_t id)
{
    // The 0 equals BED, so the role alone tells this window from a floating bed.
    return {id, StackRole::Own, 0};
}
StackedWindow popup(std::uint32_t id)
{
    return {id, StackRole::OwnPopup, 0};
}
StackedWindow foreign(std::uint32_t id)
{
    return {id, StackRole::Foreign, 0};
}
StackedWindow ignored(std::uint32_t id)
{
    // With this role above pet 20 no restack is expected, while a foreign window 10 in the same
    // place calls for {20, 10, true}.
    return {id, StackRole::Ignored, 0};
}

struct StackCase {
    // Also becomes the suffix of the test's name, so it has to be unique in the table and made of
    // characters gtest accepts there, such as letters and digits.
    const char *name;
    std::vector<StackedWindow> bottom_to_top;
    // Moves in the order they are to be made: {21, 20, true} puts 21 above 20, {20, 31, false}
    // puts 20 below 31. A later move may name a window that an earlier one placed, so the order is
    // part of the result. Empty means nothing moves.
    std::vector<Restack> expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of StackCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const StackCase &row, std::ostream *out)
{
    *out << row.name;
}

class FloatingRestack : public testing::TestWithParam<StackCase> {};

TEST_P(FloatingRestack, PutsTheFloatingWindowsBackInPlace)
{
    EXPECT_EQ(floating_restack(GetParam().bottom_to_top), GetParam().expected);
}

// Ids: 1x the user's windows, 2x the program's floating windows, 3x its
// other windows, 4x windows nobody restacks for.
INSTANTIATE_TEST_SUITE_P(
    Orders, FloatingRestack,
    testing::Values(
        StackCase{"AlreadyInPlace",
                  {foreign(10), floating(20, BED), floating(21, PET), floating(22, HEART), own(30)},
                  {}},
        StackCase{"NothingFloats", {foreign(10), own(30)}, {}},
        StackCase{"AWindowRaisedOverThePet", {floating(20, PET), foreign(10)}, {{20, 10, true}}},
        StackCase{"AWindowRaisedBetweenBedAndPet",
                  {foreign(10), floating(20, BED), foreign(11), floating(21, PET)},
                  {{20, 11, true}, {21, 20, true}}},
        StackCase{"ANewPetAboveAHeart",
                  {foreign(10), floating(22, HEART), floating(21, PET)},
                  {{21, 10, true}, {22, 21, true}}},
        StackCase{"SameLayersKeepTheirOrder",
                  {foreign(10), floating(22, HEART), floating(21, PET), floating(23, PET)},
                  {{21, 10, true}, {23, 21, true}, {22, 23, true}}},
        StackCase{
            "TheMenuStaysAboveWhenAWindowIsRaised", {floating(20, PET), foreign(10), own(30)}, {{20, 10, true}}},
        StackCase{
            "APetRaisedOverTheMenuGoesBackBelowIt", {foreign(10), popup(31), floating(20, PET)}, {{20, 10, true}}},
        StackCase{"AWindowMappedOverAnOpenMenuIsNotClimbedOver", {floating(20, PET), popup(31), foreign(10)}, {}},
        StackCase{"BelowTheMenuEvenWhenAWindowCoversTheMenu",
                  {popup(31), foreign(10), floating(20, PET)},
                  {{20, 31, false}}},
        StackCase{"APetDraggedOverTheProgramsCard", {foreign(10), own(30), floating(20, PET)}, {{20, 10, true}}},
        StackCase{"OtherProgramsUnmanagedWindowsAreLeftAlone", {foreign(10), floating(20, PET), ignored(40)}, {}},
        StackCase{"HiddenWindowsDoNotCount", {floating(20, PET), ignored(41)}, {}},
        StackCase{"NoUserWindowButAMenuBelow", {own(30), floating(20, PET)}, {{20, 30, false}}},
        StackCase{"NoOtherWindowAtAllOnlyTheLayers", {floating(22, HEART), floating(21, PET)}, {{22, 21, true}}}),
    [](const testing::TestParamInfo<StackCase> &info) { return info.param.name; });

} // namespace
