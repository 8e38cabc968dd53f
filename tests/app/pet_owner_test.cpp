// The owner of every pet: no pet is special, a closed pet is gone for good,
// the others live on, and the pets open at the end are the ones the next
// start brings back; pets opened together spread out.
#include "app/pet_placement.h"
#include "app/pippaloo.h"
#include "owner_fixture.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace {

class PetOwnerTest : public OwnerFixture {
protected:
    static QStringList saved_open_pets()
    {
        EXPECT_TRUE(preferences::save_waiting_changes(std::chrono::milliseconds(100)));
        return preferences::get_open_pets();
    }

    static QWidget *tray_window()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<AllPetsWindow *>(widget))
                return window;
        return nullptr;
    }
};

// Closing the first pet once left its companions without an owner to show
// them; a pet shown again after its close came back frozen.
TEST_F(PetOwnerTest, ClosingTheFirstPetLeavesTheOthersAliveMovingAndSaved)
{
    Pippaloo &first = owner.open_pet(type("mochi"));
    Pippaloo &companion = *first.spawn_companion_pet(type("black_cat"));
    int endings = 0;
    QObject::connect(&owner, &PetOwner::every_pet_closed, [&endings] { ++endings; });
    QPointer<Pippaloo> closed(&first);

    first.close_application();
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(ACTIVE_PETS, std::vector<Pippaloo *>{&companion});
    QCoreApplication::processEvents(); // the close's own event has run
    ASSERT_TRUE(closed.isNull()) << "a closed pet is gone, not kept hidden";

    owner.hide_pets();
    owner.show_pets();
    EXPECT_TRUE(companion.isVisible());
    EXPECT_EQ(endings, 0);
    companion.move(800, 300);
    run_behaviour_ticks(3);
    EXPECT_GT(companion.y(), 300) << "it still falls";

    owner.save_every_pet();
    EXPECT_EQ(saved_open_pets(), QStringList{"black_cat"});
    const JsonRecord stats = json_value::object(preferences::load_preferences(), "pet_stats");
    EXPECT_TRUE(stats.contains("black_cat"));
}

// A program once ended by itself with its only pet: a close the window
// system sends on its own (another program's request, a window manager
// tidying up) must close or hide nothing, sent to the pet or to the
// stand-in window, which has a window of its own under the program's title.
TEST_F(PetOwnerTest, ACloseTheWindowSystemSendsByItselfLeavesThePetOpen)
{
    Pippaloo &only = owner.open_pet(type("crow"));
    int endings = 0;
    QObject::connect(&owner, &PetOwner::every_pet_closed, [&endings] { ++endings; });
    ASSERT_NE(tray_window(), nullptr);

    for (QWidget *window : {static_cast<QWidget *>(&only), tray_window()}) {
        SCOPED_TRACE(window->metaObject()->className());
        QCloseEvent from_outside;
        QSpontaneKeyEvent::setSpontaneous(&from_outside);
        // As Qt hands the window system's request on: to the window, then to the widget.
        QCoreApplication::instance()->notify(window->windowHandle(), &from_outside);

        EXPECT_FALSE(from_outside.isAccepted());
        EXPECT_TRUE(only.isVisible());
        EXPECT_TRUE(owner.pets_showing());
        EXPECT_EQ(ACTIVE_PETS, std::vector<Pippaloo *>{&only});
        EXPECT_EQ(endings, 0);
    }
}

TEST_F(PetOwnerTest, TheLastCloseEndsTheProgramAndTheNextStartBringsThatPetBack)
{
    Pippaloo &only = owner.open_pet(type("crow"));
    int endings = 0;
    QObject::connect(&owner, &PetOwner::every_pet_closed, [&endings] { ++endings; });

    only.close_application();

    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(only.isVisible());
    owner.save_every_pet(); // as the program does on its way out
    EXPECT_EQ(saved_open_pets(), QStringList{"crow"});
}

TEST_F(PetOwnerTest, TheStoredListFollowsOpeningClosingAndSwitchingInOrder)
{
    // A start writes nothing yet: the pets' first saves find the file as
    // the user left it, to keep a copy of values they must replace.
    owner.open_at_start({&type("mochi"), &type("crow")});
    EXPECT_EQ(saved_open_pets(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(test_support::data_folder() + "/preferences.json"));

    owner.open_pet(type("mochi"));
    EXPECT_EQ(saved_open_pets(), QStringList({"mochi", "crow", "mochi"}));
    Pippaloo &first = *owner.pets()[0];
    Pippaloo &second = *owner.pets()[1];

    second.change_cat("blue_jay");
    EXPECT_EQ(saved_open_pets(), QStringList({"mochi", "blue_jay", "mochi"}));
    first.close_application();
    EXPECT_EQ(saved_open_pets(), QStringList({"blue_jay", "mochi"}));
    EXPECT_EQ(preferences::get_last_pet(), QString("blue_jay")) << "kept for older versions";
}

TEST_F(PetOwnerTest, TheTrayShowsAndHidesEveryPetAndANewPetShowsThemAll)
{
    Pippaloo &first = owner.open_pet(type("mochi"));
    Pippaloo &second = owner.open_pet(type("crow"));
    QWidget *tray_side = tray_window();
    ASSERT_NE(tray_side, nullptr);
    EXPECT_TRUE(tray_side->isVisible());

    tray_side->hide(); // the tray's "Hide Pet"
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(tray_side->isVisible());
    EXPECT_FALSE(owner.pets_showing());

    Pippaloo &third = owner.open_pet(); // the tray's "Spawn Another Pet"
    for (Pippaloo *pet : {&first, &second, &third})
        EXPECT_TRUE(pet->isVisible()) << pet->pet_type().key.toStdString();
    EXPECT_TRUE(tray_side->isVisible()) << "the tray knows the pets show again";

    tray_side->hide();
    tray_side->show(); // "Show Pet"
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(third.isVisible());
}

TEST_F(PetOwnerTest, PetsOpenedTogetherStandApartAlongTheGround)
{
    std::vector<Pippaloo *> pets;
    for (const char *key : {"mochi", "black_cat", "crow", "brown_cow"})
        pets.push_back(&owner.open_pet(type(key)));
    for (std::size_t a = 0; a < pets.size(); ++a)
        for (std::size_t b = a + 1; b < pets.size(); ++b)
            EXPECT_FALSE(pets[a]->geometry().intersects(pets[b]->geometry()))
                << pets[a]->pet_type().key.toStdString() << " and " << pets[b]->pet_type().key.toStdString();
    for (Pippaloo *pet : pets)
        EXPECT_EQ(pet->geometry().bottom(), pets.front()->geometry().bottom()) << "feet level";
}

TEST(PetsOpenLastTime, KnownUnlockedTypesInTheirOrderAndNoEndlessList)
{
    test_support::reset_data_folder();
    ProgressionSystem::forget_loaded_state();
    const ProgressionSystem progression; // a new user: only Mochi is unlocked
    const auto keys = [&](const QStringList &stored) {
        QStringList opened;
        for (const PetTypeEntry *entry : pets_open_last_time(stored, progression))
            opened << entry->key;
        return opened;
    };
    EXPECT_EQ(keys({"mochi", "dragon", "", "mochi"}), QStringList({"mochi", "mochi"}));
    EXPECT_EQ(keys({"crow"}), QStringList()) << "a locked pet stays closed";
    QStringList endless;
    for (int pet = 0; pet < 1000; ++pet)
        endless << "mochi";
    EXPECT_EQ(keys(endless).size(), MOST_RESTORED_PETS);
    ProgressionSystem::forget_loaded_state();
}

TEST(SpotBeside, TheNearestFreeSpotOnTheScreenLevelWithTheOpenersFeet)
{
    struct Case {
        const char *name;
        QRect opener;
        int size;
        QRect screen;
        std::vector<QRect> taken;
        QPoint expected;
    };
    const QRect screen(0, 0, 1920, 1080);
    const QRect right_screen(1920, 200, 1280, 1024);
    const QRect cat_at_1106(1106, 934, 96, 96);
    for (const Case &c : {
             Case{"middle: to the right, feet level", {1000, 934, 96, 96}, 96, screen, {}, {1106, 934}},
             Case{"a bird beside a cat", {1000, 934, 96, 96}, 64, screen, {}, {1106, 966}},
             Case{"right edge: to the left", {1774, 934, 96, 96}, 96, screen, {}, {1668, 934}},
             Case{"just room on the right", {1718, 934, 96, 96}, 96, screen, {}, {1824, 934}},
             Case{"left edge: to the right", {0, 934, 96, 96}, 96, screen, {}, {106, 934}},
             Case{"on a second screen lower down", {3104, 1078, 96, 96}, 64, right_screen, {}, {3030, 1110}},
             Case{"opener held above the top", {500, -60, 96, 96}, 96, screen, {}, {606, 0}},
             Case{"a screen too narrow for both", {0, 0, 96, 96}, 96, QRect(0, 0, 150, 400), {}, {54, 0}},
             Case{"the right taken: the left", {1000, 934, 96, 96}, 96, screen, {cat_at_1106}, {894, 934}},
             Case{"both sides taken: one further right",
                  {1000, 934, 96, 96},
                  96,
                  screen,
                  {cat_at_1106, {894, 934, 96, 96}},
                  {1212, 934}},
             Case{"a pet above the ground does not count",
                  {1000, 934, 96, 96},
                  96,
                  screen,
                  {{1106, 500, 96, 96}},
                  {1106, 934}},
             Case{"at the right edge, the second goes further left",
                  {1774, 934, 96, 96},
                  96,
                  screen,
                  {{1668, 934, 96, 96}},
                  {1562, 934}},
             Case{"every spot taken: beside the opener anyway",
                  {0, 0, 96, 96},
                  96,
                  QRect(0, 0, 300, 400),
                  {{106, 0, 96, 96}},
                  {106, 0}},
             // A row of three spots beside an opener on the left edge, all taken.
             Case{"a full row: the spot the fewest cover",
                  {0, 934, 96, 96},
                  96,
                  QRect(0, 0, 420, 1080),
                  {{106, 934, 96, 96}, {106, 934, 96, 96}, {212, 934, 96, 96}, {318, 934, 96, 96}},
                  {212, 934}},
             Case{"a full row: the nearest of those covered alike",
                  {0, 934, 96, 96},
                  96,
                  QRect(0, 0, 420, 1080),
                  {{106, 934, 96, 96}, {212, 934, 96, 96}, {318, 934, 96, 96}},
                  {106, 934}},
             Case{"a full row: a part of a pet counts for its part",
                  {0, 934, 96, 96},
                  96,
                  QRect(0, 0, 420, 1080),
                  {{106, 934, 96, 96}, {106, 934, 96, 96}, {212, 934, 96, 96}, {318, 934, 96, 96},
                   {270, 934, 48, 96}},
                  {318, 934}},
         }) {
        EXPECT_EQ(pet_placement::spot_beside(c.opener, c.size, c.screen, c.taken), c.expected) << c.name;
    }
}

} // namespace
