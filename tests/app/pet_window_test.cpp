// The pet window as a user meets it: where it starts, what a click, a drag
// and a menu choice do, switching, companions and items.
#include "app/pet_owner.h"
#include "app/pippaloo.h"
#include "behavior/behavior_manager.h"
#include "catalogue/config.h"
#include "catalogue/sprite_manager.h"
#include "objects/desktop_item.h"
#include "objects/particle_effect.h"
#include "owner_fixture.h"
#include "persistence/pet_stats.h"
#include "persistence/preferences.h"
#include "persistence/progression.h"
#include "support/data_folder.h"
#include "support/fakes.h"
#include "support/window_fakes.h"
#include "ui/custom_menu.h"
#include "ui/pet_info_window.h"
#include "ui/settings_dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens real pet windows and drives them with hand-made mouse events, behaviour ticks and context
// menu steps, then reads back position, mask, drawn pixels, progress and saved preferences. The
// owner, clock and random source come from the fixture, so time passes for a click or a reward
// only when a test moves the clock. Progress, preferences and the config values are shared between
// pets, while type, stats record and behaviour engine belong to one pet, and many tests check that
// boundary. Money and XP have to be given before a pet is opened. MenuWalk, further down, has to
// be built before the menu call it is to answer.
class PetWindowTest : public OwnerFixture {
protected:
    // Takes today's bonus first, so a pet built afterwards gets none.
    static void give(long long xp, long long coins)
    {
        ProgressionSystem progression;
        progression.check_daily_bonus();
        progression.add_xp(xp);
        progression.add_coins(coins);
    }
    // Sends press and release straight to the pet, with the clock moved on by the hold time in
    // between. The global points decide how far the pointer travelled. The local release point is
    // worked out only after the press was handled, so it fits wherever the window is by then.
    static void click(Pippaloo &pet, QPoint global, double held_seconds, QPoint release, fakes::FakeClock &clock)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pet.mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&pet, &press);
        clock.now += held_seconds;
        QMouseEvent up(QEvent::MouseButtonRelease, pet.mapFromGlobal(release), release, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&pet, &up);
    }
};

TEST_F(PetWindowTest, StartsAtTheLowerRightOfThePrimaryScreen)
{
    Pippaloo &cat = owner.open_pet(mochi());
    // Both species share one lower right corner: 1774 + 96 and 1806 + 64 give 1870, and 884 + 96
    // and 916 + 64 give 980. The smaller bird therefore starts further right and lower.
    EXPECT_EQ(cat.pos(), QPoint(1774, 884));
    EXPECT_EQ(cat.size(), QSize(96, 96));
    EXPECT_TRUE(cat.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(cat.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(cat.testAttribute(Qt::WA_TranslucentBackground));

    // The crow gets an owner of its own, so it too is the first pet its owner opens.
    PetOwner alone;
    Pippaloo &bird = alone.open_pet(type("crow"));
    EXPECT_EQ(bird.pos(), QPoint(1806, 916));
    EXPECT_EQ(bird.size(), QSize(64, 64));
}

TEST_F(PetWindowTest, OnlyAQuickStillReleaseIsAPat)
{
    struct Case {
        double held;
        int distance;
        bool pat;
    };
    // Both limits are exclusive: 0.29 s with 9 px passes, but exactly 0.3 s fails even without
    // movement, and exactly 10 px fails even when quick.
    for (const Case &c : {Case{0.29, 9, true}, Case{0.3, 0, false}, Case{0.1, 10, false}, Case{0, 0, true}}) {
        EXPECT_EQ(Pippaloo::counts_as_pat(c.held, c.distance), c.pat) << c.held << " s, " << c.distance << " px";
    }
}

TEST_F(PetWindowTest, APatRewardsOnceEveryTwoSeconds)
{
    Pippaloo &pet = owner.open_pet(mochi());
    const QPoint centre = pet.pos() + QPoint(48, 48);
    // Read after opening, because opening a pet can pay out the daily bonus. The checks below
    // compare against these values instead of fixed totals.
    const long long xp = pet.progression().xp();
    const long long coins = pet.progression().coins();

    // The release is 4 px off on both axes, which still counts as still. The pat is accepted at
    // the release, 0.1 s after the press.
    click(pet, centre, 0.1, centre + QPoint(4, 4), clock);
    EXPECT_EQ(pet.progression().xp(), xp + 15);
    EXPECT_EQ(pet.progression().coins(), coins + 20);
    EXPECT_EQ(pet.stats().pet_count, 1);

    // This click is released at 1.4 + 0.1 = 1.5 s and earns nothing.
    clock.now += 1.4; // 1.5 s after the accepted pat
    click(pet, centre, 0.1, centre, clock);
    EXPECT_EQ(pet.progression().xp(), xp + 15);

    // 1.5 + 0.4 + 0.1 = 2 s since the accepted pat, and exactly two seconds is enough. The refused
    // click did not restart the wait, or only 0.5 s would have passed by now.
    clock.now += 0.4; // 2 s after it
    click(pet, centre, 0.1, centre, clock);
    EXPECT_EQ(pet.progression().xp(), xp + 30);
    EXPECT_EQ(pet.stats().pet_count, 2);
}

TEST_F(PetWindowTest, ADragIsNoPatAndMovesTheWindow)
{
    Pippaloo &pet = owner.open_pet(mochi());
    const QPoint grab = pet.pos() + QPoint(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(10, 10), grab, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&pet, &press);
    EXPECT_TRUE(pet.is_dragging());
    // The pointer keeps its place inside the window while its global position changes, as it does
    // when the window follows it. With the grab at (10, 10) and the pointer at (500, 300), the top
    // left must land on (490, 290).
    QMouseEvent move(QEvent::MouseMove, QPoint(10, 10), QPoint(500, 300), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&pet, &move);
    EXPECT_EQ(pet.pos(), QPoint(490, 290));
    run_behaviour_ticks(3);
    EXPECT_EQ(pet.pos(), QPoint(490, 290)) << "a held pet does not fall";

    // The hold is short enough for a pat, so it is the distance from the grab point to (500, 300)
    // that rules one out here.
    clock.now += 0.1;
    QMouseEvent up(QEvent::MouseButtonRelease, QPoint(10, 10), QPoint(500, 300), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&pet, &up);
    EXPECT_FALSE(pet.is_dragging());
    EXPECT_EQ(pet.stats().pet_count, 0);
    EXPECT_EQ(pet.sprite_manager().current_animation, "idle");
    // The same three ticks that left the held pet in place now move it down, which ties the
    // difference to the drag state alone.
    run_behaviour_ticks(3);
    EXPECT_GT(pet.y(), 290) << "let go, it falls on the same ticks";
}

TEST_F(PetWindowTest, FeedingAndLevelUpPrintTheirNotices)
{
    give(0, 0);   // today's bonus: 100 XP, level 2
    // The second call finds today's bonus already taken, so it adds just 149 and the total is 249.
    // The 15 XP of the next pat then cross the limit at 250.
    give(149, 0); // one short of level 3
    Pippaloo &pet = owner.open_pet(mochi());
    testing::internal::CaptureStdout();
    const QPoint centre = pet.pos() + QPoint(48, 48);
    click(pet, centre, 0.1, centre, clock);
    pet.feed_pet();
    clock.now += 4;
    pet.feed_pet(); // refused: 4 s after the last meal
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("[Level Up!] Now Level 3!\n"), std::string::npos) << output;
    // One pat and one meal are paid: 249 + 15 + 25 = 289. Had the second meal been accepted, the
    // total would be higher.
    EXPECT_EQ(pet.progression().xp(), 249 + 15 + 25);
}

TEST_F(PetWindowTest, SwitchingToABirdKeepsTheTopLeftAndShrinksTheWindow)
{
    Pippaloo &pet = owner.open_pet(mochi());
    pet.move(1000, 800);
    pet.change_cat("blue_jay");
    // The top left corner is the fixed point of a switch. The window goes from 96 to 64 px, so its
    // lower right corner moves from (1096, 896) to (1064, 864).
    EXPECT_EQ(pet.pos(), QPoint(1000, 800));
    EXPECT_EQ(pet.size(), QSize(64, 64));
    EXPECT_EQ(pet.window_size(), 64);
    EXPECT_EQ(pet.pet_type().key, "blue_jay");
    // The choice is kept twice, in the running config, which new companions go by, and in the
    // preferences.
    EXPECT_EQ(config::LAST_CHOSEN_TYPE, "blue_jay");
    EXPECT_EQ(preferences::get_last_pet(), QString("blue_jay"));
    EXPECT_EQ(pet.stats().pet_id, "blue_jay") << "the jay lives its own life";
}

TEST_F(PetWindowTest, SwitchingToAnUnknownTypeChangesNothing)
{
    Pippaloo &pet = owner.open_pet(mochi());
    // The address is kept to show that a refused switch leaves the very same engine in place, not
    // an equal new one.
    BehaviorManager *engine = &pet.behavior_manager();
    testing::internal::CaptureStdout();
    pet.change_cat("dragon");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown cat type: dragon\n");
    EXPECT_EQ(&pet.behavior_manager(), engine);
    EXPECT_EQ(pet.pet_type().key, "mochi");
    EXPECT_EQ(config::LAST_CHOSEN_TYPE, "mochi");
}

TEST_F(PetWindowTest, ACompanionIsOfTheTypeLastChosenBesideItsOpener)
{
    Pippaloo &first = owner.open_pet(mochi());
    Pippaloo &other = owner.open_pet(mochi());
    // This makes siamese the last chosen type for the whole program, although the opener below is
    // still a mochi.
    other.change_cat("siamese"); // chosen in another window
    first.move(1000, 800);
    Pippaloo *companion = first.spawn_companion_pet();
    // The companion stands 10 px past the opener's right side: 1000 + 96 + 10 = 1106, at the same
    // height.
    EXPECT_EQ(companion->pos(), QPoint(1106, 800));
    EXPECT_EQ(companion->stats().pet_id, "siamese#2") << "the second siamese open keeps a record of its own";
    EXPECT_EQ(ACTIVE_PETS.size(), 3u);
    companion->close_application();
    // Closing takes the pet out of the shared list at once and leaves the others in the order they
    // were opened.
    EXPECT_EQ(ACTIVE_PETS, (std::vector<Pippaloo *>{&first, &other}));
}

TEST_F(PetWindowTest, EveryOpenPetOfATypeKeepsItsOwnRecordThroughOpeningsAndSwitches)
{
    Pippaloo &first = owner.open_pet(mochi());
    Pippaloo &second = owner.open_pet(mochi());
    EXPECT_EQ(first.stats().pet_id, "mochi");
    EXPECT_EQ(second.stats().pet_id, "mochi#2");
    first.close_application();
    // Closing the first pet released "mochi", so the next one takes that record again instead of
    // moving on to a third number.
    Pippaloo &third = owner.open_pet(mochi());
    EXPECT_EQ(third.stats().pet_id, "mochi") << "the first record is free again";
    second.change_cat("mochi"); // becoming what it is keeps its own record
    EXPECT_EQ(second.stats().pet_id, "mochi#2");
    third.change_cat("siamese");
    EXPECT_EQ(third.stats().pet_id, "siamese");
    // The third pet holds "siamese" at this point, so the second has to take the numbered record.
    second.change_cat("siamese");
    EXPECT_EQ(second.stats().pet_id, "siamese#2");
}

// Two pets of different species; the second switches to a third animal.
TEST_F(PetWindowTest, ASwitchChangesOnlyItsOwnPet)
{
    struct Row {
        const char *first;
        const char *second;
        const char *third;
        const char *first_only_animation; // the first has it, the third lacks it
    };
    for (const Row &row :
         {Row{"black_cat", "blue_jay", "brown_cow", "jump"}, Row{"crow", "mochi", "farm_horse", "squawk"},
          Row{"brown_cow", "black_cat", "crow", "pickup"}}) {
        SCOPED_TRACE(row.second + std::string(" -> ") + row.third);
        // The records of the row before would otherwise still be there, and the third animal could
        // not be expected to start at a happiness of 100.
        test_support::reset_data_folder();
        Pippaloo &first = owner.open_pet(type(row.first));
        Pippaloo &second = owner.open_pet(type(row.second));
        BehaviorManager *first_engine = &first.behavior_manager();
        // Two different values, neither of them the starting 100, so a record written under the
        // wrong name shows up in the checks below.
        first.stats().happiness = 11;
        second.stats().happiness = 22;
        first.show_pet_info();
        second.show_pet_info();

        second.change_cat(row.third);

        EXPECT_EQ(first.pet_type().key, row.first);
        EXPECT_EQ(&first.behavior_manager(), first_engine);
        EXPECT_EQ(first_engine->pet_type.key, row.first);
        // A switch that touched shared animation data would make this fail: in the first row the
        // black cat must still be able to jump after the other pet has become a cow, which cannot.
        EXPECT_TRUE(first_engine->start_activity(row.first_only_animation, 1000)) << "it still acts as itself";
        ASSERT_TRUE(first_engine->start_activity("walk", 1000));
        EXPECT_EQ(first.sprite_manager().current_animation, type(row.first).walk_animation_name());
        EXPECT_EQ(first.info_window()->shown_type(), row.first);
        // Rendering into an image makes the card paint right away, without waiting for the event
        // loop to deliver a paint event.
        QImage face(second.info_window()->size(), QImage::Format_ARGB32);
        second.info_window()->render(&face);
        EXPECT_EQ(second.info_window()->shown_type(), row.third) << "an open card follows its pet";

        // Only the first pet is saved by hand. The second pet's old 22 and its new animal's 100
        // have to be recorded without any save call from the test.
        first.stats().save();
        const JsonRecord saved = json_value::object(preferences::load_preferences(), "pet_stats");
        EXPECT_EQ(saved[row.first]["happiness"], 11.0);
        EXPECT_EQ(saved[row.second]["happiness"], 22.0) << "the old animal's life under its own name";
        EXPECT_EQ(saved[row.third]["happiness"], 100.0) << "the new animal starts a record of its own";
        EXPECT_EQ(second.stats().pet_id, row.third);

        second.change_cat(row.second);
        EXPECT_EQ(second.stats().happiness, 22.0) << "switching back restores the first life";
        EXPECT_EQ(first.stats().pet_id, row.first);
        // The next row's pets are the only ones open, each on its type's
        // first record, and nothing this row queued lands in the next one's files.
        first.close_application();
        second.close_application();
        preferences::forget_waiting_changes();
    }
}

TEST_F(PetWindowTest, SavedSettingsTakeEffectInEveryOpenPetAtOnce)
{
    Pippaloo &first = owner.open_pet(mochi());
    Pippaloo &second = owner.open_pet(type("black_cat"));
    // Queued before the dialog opens, because show_settings does not return until the dialog is
    // done. The lambda runs inside the dialog's own event loop and finds it as a child of the
    // first pet.
    QTimer::singleShot(0, [&first] {
        auto *dialog = first.findChild<SettingsDialog *>();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QSlider *>("speed_slider")->setValue(90);
        dialog->findChild<QSlider *>("freq_slider")->setValue(10);
        // The overlay flag goes into the preferences before the dialog saves, so saving the
        // sliders must also keep a setting the dialog does not show.
        JsonRecord record = preferences::load_preferences();
        record["show_stats"] = true; // the overlay has no box in the dialog
        preferences::save_preferences(record);
        dialog->save_settings();
    });
    first.show_settings();

    EXPECT_EQ(config::ACTIVITY_FREQUENCY, 10);
    EXPECT_EQ(config::ANIMATION_SPEED, 90) << "the frames of every pet step at the new pace";
    for (Pippaloo *pet : {&first, &second}) {
        SCOPED_TRACE(pet->pet_type().key.toStdString());
        const QImage picture = test_support::shown(*pet);
        // Pixel (5, 5) is the top left of the hunger bar, so its orange tells whether the overlay
        // is drawn. The second pet has to show it too, though the dialog belonged to the first.
        EXPECT_EQ(picture.pixelColor(5, 5), QColor(255, 165, 0)) << "the stats overlay shows";
    }
    // The config values are globals and outlive this test, so they are set up again for the tests
    // that follow.
    config::initialize();
}

TEST_F(PetWindowTest, ItemsAreSpawnedBesideThePetOrWarnedAbout)
{
    Pippaloo &pet = owner.open_pet(mochi());
    pet.move(1000, 800);
    pet.spawn_item("BlueBall-Sheet.png", "toy", "CatToys");
    ASSERT_EQ(pet.items().size(), 1u);
    // The same 10 px gap as for a companion: 1000 + 96 + 10 = 1106.
    EXPECT_EQ(pet.items().front()->pos(), QPoint(1106, 800)) << "a ball falls from the pet's top";
    EXPECT_EQ(pet.items().front()->item_type, "toy");
    pet.spawn_item("CatBedPink.png", "bed", "Beds");
    EXPECT_EQ(pet.items().back()->pos(), QPoint(1164, 1030 - 144))
        << "from a pet in the air, on the ground line, past the falling ball";
    pet.items().back()->close();
    // The window's top edge is at 896, just where the feet of a 96 px pet at 800 are. The bed must
    // then rest at 896 - 144 = 752 instead of on the ground line.
    pet.behavior_manager().standing_on = WindowInfo{1, "editor", 900, 896, 400, 300, 1300, 1196};
    pet.spawn_item("CatBedPink.png", "bed", "Beds");
    EXPECT_EQ(pet.items().back()->pos(), QPoint(1164, 896 - 144))
        << "on a window, where the pet's feet are; a closed bed takes no room";
    pet.items().back()->close();
    pet.behavior_manager().standing_on.reset();
    // On the right a bed would reach from 1890 to 2034, so it goes to the other side: 1784 - 10 -
    // 144 = 1630. The support was reset first, which puts the bed back on the ground line.
    pet.move(1784, 800);
    pet.spawn_item("CatBedPink.png", "bed", "Beds");
    EXPECT_EQ(pet.items().back()->pos(), QPoint(1630, 1030 - 144)) << "by a pet at the right edge, on its left";
    pet.items().back()->close();

    testing::internal::CaptureStdout();
    pet.spawn_item("CatBedGold.png", "bed", "Beds");
    pet.spawn_item("Rocket-Sheet.png", "toy", "CatToys");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Bed not found: CatBedGold.png or CatBedGold.png\n"
              "Warning: Item not found: sprites/Cat/CatMegaBundle/Mochi/CatItems/CatToys/Rocket-Sheet.png\n");
    // The ball and three beds. Closed beds still count in this list, and the two items without a
    // picture added nothing.
    EXPECT_EQ(pet.items().size(), 4u);
}

TEST_F(PetWindowTest, AHeartRisesFromTheUpperMiddleOfThePet)
{
    auto hearts = [] {
        QSet<ParticleEffect *> found;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *heart = qobject_cast<ParticleEffect *>(widget))
                found << heart;
        return found;
    };
    // Hearts are top-level windows and some from elsewhere may still be around, so the new one is
    // found as the difference between two snapshots.
    const QSet<ParticleEffect *> before = hearts();
    Pippaloo &pet = owner.open_pet(mochi());
    pet.move(1000, 800);
    pet.spawn_particle();
    const QSet<ParticleEffect *> made = hearts() - before;
    ASSERT_EQ(made.size(), 1);
    // Half the width across and a quarter of the height down: 1000 + 48 and 800 + 24.
    EXPECT_EQ((*made.begin())->pos(), QPoint(1048, 824));
}

TEST_F(PetWindowTest, TheStatsOverlayFillsInWholePixels)
{
    test_support::write_data_file("preferences.json", R"({"show_stats": true})");
    Pippaloo &pet = owner.open_pet(mochi());
    pet.stats().hunger = 100;
    // 99.9 % of 40 px is 39.96, which is cut to 39 and not rounded up. The bar then covers x 5 to
    // 43, and x 44 shows the track.
    pet.stats().happiness = 99.9;
    pet.stats().energy = 0;
    const QImage picture = test_support::shown(pet);

    const QColor hunger(255, 165, 0), happiness(255, 105, 180), energy(100, 200, 100);
    EXPECT_EQ(picture.pixelColor(5 + 39, 5), hunger) << "100 fills all 40";
    EXPECT_EQ(picture.pixelColor(5 + 38, 11), happiness);
    EXPECT_NE(picture.pixelColor(5 + 39, 11), happiness) << "99.9 fills 39";
    // The third bar starts at y 17, as the bars lie 6 px apart at 5, 11 and 17. At zero not even
    // one pixel may be filled, while the track beneath must still be visible.
    EXPECT_NE(picture.pixelColor(5, 17), energy) << "0 draws only the track";
    EXPECT_GT(picture.pixelColor(5, 17).alpha(), 0);
}

TEST_F(PetWindowTest, ThePetOwnsOnlyItsPixelsAndTheOverlaysBars)
{
    Pippaloo &pet = owner.open_pet(mochi());
    const QRegion standing = pet.mask();
    EXPECT_EQ(standing, pet.sprite_manager().current_shape().region);
    EXPECT_FALSE(standing.contains(QPoint(0, 0))) << "an empty corner lets clicks through";
    EXPECT_LT(standing.boundingRect().height(), 96);

    pet.sprite_manager().set_flipped(!pet.sprite_manager().flipped);
    // The mask is compared after a tick, which gives the window the chance to take on the turned
    // sprite's shape.
    run_behaviour_ticks(1);
    EXPECT_EQ(pet.mask(), pet.sprite_manager().current_shape().region);
    EXPECT_NE(pet.mask(), standing) << "turned round, its shape is mirrored";

    test_support::write_data_file("preferences.json", R"({"show_stats": true})");
    Pippaloo &with_stats = owner.open_pet(mochi());
    EXPECT_TRUE(with_stats.mask().contains(QRect(5, 5, 40, 16))) << "the three bars and their gaps";
}

TEST_F(PetWindowTest, WhereNothingCompositesTheOverlayTrackIsDrawnSolid)
{
    fakes::FakeWindowSystem window_system;
    test_support::write_data_file("preferences.json", R"({"show_stats": true})");
    Pippaloo &pet = owner.open_pet(mochi());
    // An empty energy bar leaves the bare track at (5, 17), the pixel that is compared with and
    // without compositing.
    pet.stats().energy = 0;
    EXPECT_EQ(test_support::shown(pet).pixelColor(5, 17).alpha(), 150);
    window_system.set_compositing(false);
    const QImage solid = test_support::shown(pet);
    const QColor track = solid.pixelColor(5, 17);
    EXPECT_EQ(track.alpha(), 255);
    // The track's grey of 50 has to survive as it is. Scaled by its alpha of 150 it would come out
    // as 50 * 150 / 255, about 29.
    EXPECT_NEAR(track.red(), 50, 1) << "grey, not darkened to near black";
    // Without compositing there is no blending with the desktop, so a pixel has to be either fully
    // there or fully absent.
    for (int y = 0; y < solid.height(); ++y)
        for (int x = 0; x < solid.width(); ++x)
            ASSERT_TRUE(qAlpha(solid.pixel(x, y)) == 0 || qAlpha(solid.pixel(x, y)) == 255) << x << "," << y;
}

TEST_F(PetWindowTest, APetWithNothingToDrawTakesNoClicks)
{
    QTemporaryDir empty_pack;
    // The variable must be set while the pet opens, since that is when it looks for its sprites.
    // It is removed straight afterwards so that later tests find the normal resources.
    qputenv("PIPPALOO_RESOURCES", empty_pack.path().toLocal8Bit());
    Pippaloo &pet = owner.open_pet(mochi());
    qunsetenv("PIPPALOO_RESOURCES");
    EXPECT_TRUE(pet.sprite_manager().get_current_sprite().isNull());
    // Only the part of the mask that lies on the window can catch clicks, so the check allows for
    // area outside the window's rectangle.
    EXPECT_TRUE(pet.mask().intersected(pet.rect()).isEmpty());
}

TEST_F(PetWindowTest, ADoubleClickReactionOutlastsItsRelease)
{
    Pippaloo &pet = owner.open_pet(mochi());
    const QPoint centre = pet.pos() + QPoint(48, 48);
    random.wholes = {1}; // "dance"
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, pet.mapFromGlobal(centre), centre, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&pet, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt sends a double click as press, release, double click, release, with no second press. The
    // last release is quick and still, just like a pat's, and must not cut the dance short.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(pet.sprite_manager().current_animation, "dance");
    EXPECT_FALSE(pet.sprite_manager().animation_loop);
    // Twenty frames are enough to run past the end of the dance, which does not loop and so hands
    // over to "idle".
    for (int step = 0; step < 20; ++step)
        pet.sprite_manager().next_frame();
    EXPECT_EQ(pet.sprite_manager().current_animation, "idle") << "it plays once, then rests";
}

// Walks the context menu as a user does: each step runs when a menu is up,
// reads its rows and picks one by its label.
class MenuWalk {
public:
    using Step = std::function<void(QMenu &)>;
    // The first timer is set here, before any menu exists, because showing the menu blocks its
    // caller. There must be at least one step, and the object has to live until the last one has
    // run, as the timer refers to it.
    explicit MenuWalk(std::deque<Step> steps) : steps_(std::move(steps)) { arm(); }

    // The rows' labels; a row drawn with the atlas's check icon reads "<label> ✓".
    static QStringList labels(QMenu &menu)
    {
        QStringList texts;
        for (QAction *action : menu.actions()) {
            if (action->text().isEmpty())
                continue;
            const auto *row = qobject_cast<CustomMenuItem *>(action);
            texts << (row && row->icon_name() == "check" ? action->text() + " ✓" : action->text());
        }
        return texts;
    }
    // Makes a step that notes the rows, triggers the first one whose bare text equals the label,
    // without the check mark, and closes the menu. An empty label serves to read a menu and leave.
    // The list behind "seen" has to outlive the walk.
    static Step choose(const QString &label, QStringList *seen = nullptr)
    {
        return [label, seen](QMenu &menu) {
            if (seen)
                *seen = labels(menu);
            for (QAction *action : menu.actions()) {
                if (action->text() == label) {
                    action->trigger();
                    break;
                }
            }
            menu.close();
        };
    }

private:
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // No menu is up yet, so it tries again on the next turn of the event loop and keeps
            // the step for later.
            if (!menu) {
                arm();
                return;
            }
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step(*menu);
            // The next timer is set only once the step has returned, so each step meets the menu
            // that the one before it brought up.
            if (!steps_.empty())
                arm();
        });
    }
    std::deque<Step> steps_;
};

TEST_F(PetWindowTest, ANewUserSeesOnlyMochiOpenWithItsCheckMark)
{
    Pippaloo &pet = owner.open_pet(mochi());
    QStringList cats;
    MenuWalk walk({MenuWalk::choose("Switch Pet"), MenuWalk::choose("Cats"), MenuWalk::choose("", &cats)});
    pet.show_context_menu(QPoint(100, 100));
    ASSERT_FALSE(cats.isEmpty());
    EXPECT_EQ(cats.front(), "Mochi ✓");
    EXPECT_TRUE(cats.contains("Basic Cats"));
}

TEST_F(PetWindowTest, APurchaseSpendsAndSwitchesAndEachWindowMarksItsOwnPet)
{
    give(4000, 300);
    Pippaloo &buyer = owner.open_pet(mochi());
    Pippaloo &other = owner.open_pet(mochi());
    testing::internal::CaptureStdout();
    MenuWalk walk({MenuWalk::choose("Switch Pet"), MenuWalk::choose("Birds"), MenuWalk::choose("Blue Jay")});
    buyer.show_context_menu(QPoint(100, 100));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("[Unlocked!] Blue Jay unlocked!"), std::string::npos) << output;
    // The daily bonus paid 50 coins on top of the 300 given, and the jay costs 280, which leaves
    // 70.
    EXPECT_EQ(buyer.progression().coins(), 300 + 50 - 280);
    EXPECT_EQ(buyer.window_size(), 64);

    QStringList buyer_birds, other_birds, other_cats;
    // Each opening of the menu needs a walk of its own, since the previous one has used up its
    // steps.
    MenuWalk buyer_walk(
        {MenuWalk::choose("Switch Pet"), MenuWalk::choose("Birds"), MenuWalk::choose("", &buyer_birds)});
    buyer.show_context_menu(QPoint(100, 100));
    EXPECT_TRUE(buyer_birds.contains("Blue Jay ✓")) << buyer_birds.join(", ").toStdString();
    MenuWalk other_walk(
        {MenuWalk::choose("Switch Pet"), MenuWalk::choose("Birds"), MenuWalk::choose("", &other_birds)});
    other.show_context_menu(QPoint(100, 100));
    // The list is searched for the whole text, so a row with a check mark would not match. The jay
    // has to be listed here without one.
    EXPECT_TRUE(other_birds.contains("Blue Jay")) << "bought once, open in every window";
    MenuWalk cats_walk(
        {MenuWalk::choose("Switch Pet"), MenuWalk::choose("Cats"), MenuWalk::choose("", &other_cats)});
    other.show_context_menu(QPoint(100, 100));
    EXPECT_EQ(other_cats.value(0), "Mochi ✓") << "the other window is still Mochi";
}

TEST_F(PetWindowTest, LeftInASubmenuGoesBackToItsParent)
{
    Pippaloo &pet = owner.open_pet(mochi());
    QStringList back_in_pets, back_in_main;
    // Notes the menu's rows, then leaves it with Left.
    const auto left = [](QStringList *seen) {
        return [seen](QMenu &menu) {
            if (seen)
                *seen = MenuWalk::labels(menu);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
            QApplication::sendEvent(&menu, &key);
        };
    };
    // The first Left leaves Birds. The second notes the rows of the pet menu it came back to and
    // leaves that as well, so the last step reads the main menu.
    MenuWalk walk({MenuWalk::choose("Switch Pet"), MenuWalk::choose("Birds"), left(nullptr), left(&back_in_pets),
                   MenuWalk::choose("", &back_in_main)});
    pet.show_context_menu(QPoint(100, 100));
    EXPECT_EQ(back_in_pets, QStringList({"Cats", "Horses", "Cows", "Birds"}));
    EXPECT_TRUE(back_in_main.contains("🍖 Feed Pet")) << back_in_main.join(", ").toStdString();
}

TEST_F(PetWindowTest, APurchaseShortOfCoinsIsDisabledAndChangesNothing)
{
    give(4000, 0); // level 12, only the daily bonus's 50 coins
    Pippaloo &pet = owner.open_pet(mochi());
    MenuWalk walk({MenuWalk::choose("Switch Pet"), MenuWalk::choose("Birds"), MenuWalk::choose("Blue Jay")});
    pet.show_context_menu(QPoint(100, 100));
    // The balance is still the bonus of 50, well short of the 280 a jay costs.
    EXPECT_EQ(pet.progression().coins(), 50);
    EXPECT_EQ(pet.pet_type().key, "mochi");
}

} // namespace
