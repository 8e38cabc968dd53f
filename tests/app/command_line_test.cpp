// The command line as a user types it: answers that end the program at once,
// mistakes with status 2, and the pets to open; locked pets say what they need.
#include "app/command_line.h"
#include "catalogue/cat_types.h"
#include "persistence/progression.h"
#include "support/data_folder.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

// One command line and the complete answer expected for it. Every field is checked in every row,
// so a row about a mistake also shows that no pet is opened and that nothing goes to the normal
// output.
struct CommandLineCase {
    const char *name;
    QStringList arguments; // after the program's name
    bool run;
    int exit_code;
    const char *output_has; // empty: no output
    const char *errors_has; // empty: no errors
    QStringList pet_types;
    bool debug;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const CommandLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, IsAnsweredOrFollowed)
{
    const CommandLineCase &c = GetParam();
    // The program's name goes in front, as in argv, so the rows hold only what the user types
    // after it.
    const CommandLineRequest request = parse_command_line(QStringList{"pippaloo"} + c.arguments);
    EXPECT_EQ(request.run, c.run);
    EXPECT_EQ(request.exit_code, c.exit_code);
    // An empty expectation is the strict one: the text must then be empty. Otherwise the expected
    // words need only occur somewhere in it.
    if (*c.output_has)
        EXPECT_TRUE(request.output.contains(c.output_has)) << request.output.toStdString();
    else
        EXPECT_TRUE(request.output.isEmpty()) << request.output.toStdString();
    if (*c.errors_has)
        EXPECT_TRUE(request.errors.contains(c.errors_has)) << request.errors.toStdString();
    else
        EXPECT_TRUE(request.errors.isEmpty()) << request.errors.toStdString();
    // Compared as a list, so the order in which the pets were asked for counts too.
    EXPECT_EQ(request.pet_types, c.pet_types);
    EXPECT_EQ(request.debug, c.debug);
}

// Help wins even beside a wrong type, with status 0 instead of 2. Type names are case-sensitive,
// so "Crow" is refused although "crow" exists. A command line without pets still runs, with an
// empty list. The function at the end turns each row's name into the test's name, so names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CommandLineCase{"nothing", {}, true, 0, "", "", {}, false},
        CommandLineCase{"help", {"--help"}, false, 0, "--pet <type>", "", {}, false},
        CommandLineCase{"short_help", {"-h"}, false, 0, "Usage:", "", {}, false},
        CommandLineCase{"help_wins_over_pets", {"--pet", "dragon", "--help"}, false, 0, "Usage:", "", {}, false},
        CommandLineCase{"version", {"--version"}, false, 0, "pippaloo " PIPPALOO_VERSION "\n", "", {}, false},
        CommandLineCase{
            "two_pets", {"--pet", "crow", "--pet=black_cat"}, true, 0, "", "", {"crow", "black_cat"}, false},
        CommandLineCase{"debug", {"--debug", "--pet", "mochi"}, true, 0, "", "", {"mochi"}, true},
        CommandLineCase{
            "toolkit_options_pass", {"-platform", "xcb", "-display", ":1"}, true, 0, "", "", {}, false},
        CommandLineCase{"unknown_type", {"--pet", "dragon"}, false, 2, "", "unknown pet type 'dragon'", {}, false},
        CommandLineCase{"types_are_listed", {"--pet", "Crow"}, false, 2, "", "mochi, black_cat", {}, false},
        CommandLineCase{"missing_type", {"--pet"}, false, 2, "", "Missing value after '--pet'", {}, false},
        CommandLineCase{"unknown_option", {"--fly"}, false, 2, "", "Unknown option 'fly'", {}, false},
        CommandLineCase{"help_all_is_not_ours", {"--help-all"}, false, 2, "", "Try 'pippaloo --help'", {}, false},
        CommandLineCase{"stray_argument", {"crow"}, false, 2, "", "unexpected argument 'crow'", {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LockedPetMessage, SaysWhatALockedPetNeeds)
{
    // The files go first and then the state held in memory, so the progression below starts from
    // nothing and its sums can be told exactly.
    test_support::reset_data_folder();
    ProgressionSystem::forget_loaded_state();
    fakes::FakeClock clock;
    ProgressionSystem progression;
    progression.add_xp(150); // level 2
    progression.add_coins(40);

    const std::optional<QString> crow = locked_pet_message(*find_cat_type("crow"), progression);
    ASSERT_TRUE(crow.has_value());
    EXPECT_TRUE(
        crow->contains("Crow is still locked: it needs level 11 and 350 coins (you are level 2 with 40 coins)"))
        << crow->toStdString();
    EXPECT_FALSE(locked_pet_message(*find_cat_type("mochi"), progression)) << "unlocked from the start";
    EXPECT_FALSE(locked_pet_message(*find_cat_type("classical_cat_red"), progression)) << "has no price";

    // The totals are now 4150 XP and 440 coins, which covers both level 11 and the price of 350.
    progression.add_xp(4000);
    progression.add_coins(400);
    ASSERT_TRUE(progression.unlock_with_coins("crow"));
    EXPECT_FALSE(locked_pet_message(*find_cat_type("crow"), progression));
    ProgressionSystem::forget_loaded_state();
}

} // namespace
