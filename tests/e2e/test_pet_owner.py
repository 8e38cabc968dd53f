"""Every pet has one owner: closing any pet, the first included, leaves the
others alive, the tray shows and hides them all, and the pets open when the
program ends come back at the next start, each as it was."""

import test_tray
from fixture import BIRD_SIZE, CAT_SIZE, GROUND_LINE, PetScenario, progression_record
from themed_menu import BIRDS_MENU, MAIN_MENU, PET_MENU

DESKTOP = (40, 90, 160)
UNLOCKED = ["mochi", "black_cat", "blue_jay"]


class OneOwner(PetScenario):
    choose_in_tray = test_tray.Tray.choose_in_tray

    def setUp(self):
        super().setUp()
        self.prepare("progression.json", progression_record(level=12, xp=4200, coins=500, unlocked_pets=UNLOCKED))

    def open_two_pets(self):
        tray = self.start_tray()
        program = self.launch(args=["--pet", "mochi", "--pet", "black_cat"])
        first = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the first pet"))
        companion_id = next(h.id for h in self.wait(lambda: self.events.shown(CAT_SIZE)[1:], "the companion"))
        companion = self.wait_resting(companion_id, "the companion to stand on the ground")
        self.assertFalse(first.x < companion.x + companion.width and companion.x < first.x + first.width,
                         "the two pets opened on one spot")
        icon = self.wait(lambda: (icons := tray.icons()) and icons[-1], "the icon in the tray")
        return program, icon, first, companion

    def test_closing_the_first_pet_leaves_the_companion_alive_moving_and_saved(self):
        self.show_solid_desktop(DESKTOP)
        program, icon, first, companion = self.open_two_pets()

        self.walk_menus(first, (MAIN_MENU, "Close This Pet"))
        self.wait_unmapped(first.id, "the first pet to close")

        self.choose_in_tray(icon, "Hide Pet")
        self.wait_unmapped(companion.id, "the companion to hide")
        self.assertTrue(program.running(), "closing the first of two pets ended the program")
        self.choose_in_tray(icon, "Show Pet")
        shown = self.wait(lambda: self.window(companion.id), "the companion to show again")
        # The pets are shown in the order they opened, on one connection: a
        # closed first pet shown again would show before its companion.
        self.assertFalse(self.desktop.is_viewable(first.id), "a closed pet came back")

        # Not frozen: its picture changes, and dropped in the air it falls.
        before = self.desktop.pixels(shown.x, shown.y, shown.width, shown.height)
        self.wait(lambda: (now := self.window(companion.id)) and
                  self.desktop.pixels(now.x, now.y, now.width, now.height) != before, "the companion to animate")
        corner = self.desktop.pixels(shown.x, shown.y, 1, 1)[0][0]
        self.assertEqual(corner, DESKTOP, "the desktop shows around the pet, not a black box")
        self.drop_pet(self.wait_resting(companion.id), (600, 300))
        landed = self.wait_resting(companion.id, "the companion to fall back to the ground")
        self.assertEqual(landed.bottom, GROUND_LINE)

        self.choose_in_tray(icon, "Exit All Pets")
        self.assertEqual(program.wait_for_exit(10), 0)
        preferences = program.read_json("preferences.json")
        self.assertEqual(preferences["open_pets"], ["black_cat"])
        self.assertIn("black_cat", preferences["pet_stats"])

    def test_with_a_tray_the_last_close_keeps_the_program_and_show_opens_the_pet_chosen_last(self):
        program, icon, first, companion = self.open_two_pets()
        self.walk_menus(first, (MAIN_MENU, "Close This Pet"))
        self.wait_unmapped(first.id, "the first pet to close")
        self.walk_menus(self.wait_resting(companion.id), (MAIN_MENU, "Close This Pet"))
        self.wait_unmapped(companion.id, "the last pet to close")

        # Only a program still running can answer the tray.
        mark = self.events.mark()
        self.choose_in_tray(icon, "Show Pet")
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, since=mark, what="a pet opened from the tray"))
        self.choose_in_tray(icon, "Exit All Pets")
        self.assertEqual(program.wait_for_exit(10), 0)
        self.assertEqual(program.read_json("preferences.json")["open_pets"], ["mochi"])


class Restart(PetScenario):
    def test_the_pets_open_at_the_end_come_back_and_a_switched_companion_as_it_became(self):
        self.prepare("progression.json", progression_record(level=12, xp=4200, coins=500, unlocked_pets=UNLOCKED))
        program = self.launch()
        first = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        mark = self.events.mark()
        self.walk_menus(first, (MAIN_MENU, "Spawn Another Pet"))
        companion = self.wait_resting(self.wait_for_new_window(CAT_SIZE, since=mark, what="the companion"))
        self.walk_menus(companion, (MAIN_MENU, "Switch Pet"), (PET_MENU, "Birds"), (BIRDS_MENU, "Blue Jay"))
        self.wait(lambda: (w := self.window(companion.id)) and w.size == BIRD_SIZE, "the companion to become a jay")
        program.stop()
        self.assertEqual(program.read_json("preferences.json")["open_pets"], ["mochi", "blue_jay"])

        mark = self.events.mark()
        self.launch()
        cat = self.wait_for_new_window(CAT_SIZE, since=mark, what="Mochi back")
        bird = self.wait_for_new_window(BIRD_SIZE, since=mark, what="the blue jay back")
        self.assertNotEqual(cat, bird)
        # Every pet a start restores opens before the first one settles.
        self.wait_resting(cat, "Mochi to stand on the ground")
        self.assertEqual(len(self.events.shown(since=mark)), 2, "only those two pets")
