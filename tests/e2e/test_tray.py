"""The tray icon, with trayer as the tray: hiding and showing the first pet
and ending every pet at once."""

from fixture import CAT_SIZE, PetScenario
from polling import holds_for

# The tray's plain menu, separators left out: the keyboard skips them.
TRAY_ROWS = ("Show Pet", "Hide Pet", "Spawn Another Pet", "Settings", "Exit All Pets")
NO_TRAY = "System tray not available"


class Tray(PetScenario):
    def test_the_tray_icon_hides_and_shows_the_first_pet_and_ends_every_pet(self):
        tray = self.start_tray()
        program = self.launch()
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        icon = self.wait(lambda: (icons := tray.icons()) and icons[-1], "the icon in the tray")
        self.assertFalse([line for line in program.stdout.lines() if NO_TRAY in line])

        self.choose_in_tray(icon, "Hide Pet")
        self.wait_unmapped(pet.id, "the pet to hide")
        self.assertTrue(holds_for(program.running, 1.0), "hiding the only pet ended the program")

        self.choose_in_tray(icon, "Show Pet")
        shown = self.wait(lambda: self.window(pet.id), "the pet to show again")
        self.assertEqual((shown.x, shown.y), (pet.x, pet.y))

        self.choose_in_tray(icon, "Exit All Pets")
        self.assertEqual(program.wait_for_exit(10), 0)

    def choose_in_tray(self, icon, label):
        mark = self.events.mark()
        self.desktop.click(*icon.center, button=3)
        menu = self.wait_for_menu(mark)
        self.desktop.keys(*["Down"] * (TRAY_ROWS.index(label) + 1), "Return")
        self.wait_unmapped(menu.id, f"the tray menu to close after {label!r}")
