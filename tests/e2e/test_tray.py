"""The tray icon, with trayer as the tray: hiding and showing the first pet
with a left click or from its menu, ending every pet at once, and an icon
that shows the pet's own pixels."""

import subprocess
from pathlib import Path

from desktop import SCREEN_HEIGHT, SCREEN_WIDTH
from fixture import CAT_SIZE, PetScenario
from polling import holds_for
from test_install import IDLE_SHEET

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

    def test_a_left_click_on_the_icon_hides_the_pet_and_another_shows_it_where_it_was(self):
        tray = self.start_tray()
        self.launch()
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        icon = self.wait(lambda: (icons := tray.icons()) and icons[-1], "the icon in the tray")

        self.desktop.click(*icon.center)
        self.wait_unmapped(pet.id, "the pet to hide after a left click")
        self.desktop.click(*icon.center)
        shown = self.wait(lambda: self.window(pet.id), "the pet to show again after a second left click")
        self.assertEqual((shown.x, shown.y), (pet.x, pet.y))

    def test_the_trays_settings_dialog_opens_in_the_middle_of_the_screen(self):
        tray = self.start_tray()
        self.launch()
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        icon = self.wait(lambda: (icons := tray.icons()) and icons[-1], "the icon in the tray")

        self.choose_in_tray(icon, "Settings")
        dialog = self.wait(lambda: next((window for window in self.desktop.visible_top_levels()
                                         if window.name == "Pippaloo Settings"), None), "the settings dialog")
        middle = (SCREEN_WIDTH // 2, SCREEN_HEIGHT // 2)
        self.assertLessEqual(max(abs(dialog.center[0] - middle[0]), abs(dialog.center[1] - middle[1])), 2,
                             f"the dialog {dialog} is not centred on the screen")
        self.desktop.keys("Escape")
        self.wait_unmapped(dialog.id, "Escape to close the settings dialog")

    def test_the_icon_shows_the_idle_pets_first_frame_unblended(self):
        tray = self.start_tray()
        self.launch()
        icon = self.wait(lambda: (icons := tray.icons()) and icons[-1], "the icon in the tray")
        frame = first_frame_colours(Path(self.binary).parent / IDLE_SHEET)

        def drawn():
            pixels = [pixel for row in self.desktop.pixels(icon.x, icon.y, icon.width, icon.height)
                      for pixel in row]
            return pixels if sum(pixel in frame for pixel in pixels) > len(pixels) // 4 else None
        pixels = self.wait(drawn, "the pet's picture in the tray")
        background = pixels[0]   # a corner, clear of the figure
        strangers = {pixel for pixel in pixels if pixel not in frame and pixel != background}
        self.assertEqual(strangers, set(), "colours the frame does not have: a blended or squeezed picture")

    def choose_in_tray(self, icon, label):
        mark = self.events.mark()
        self.desktop.click(*icon.center, button=3)
        menu = self.wait_for_menu(mark)
        self.desktop.keys(*["Down"] * (TRAY_ROWS.index(label) + 1), "Return")
        self.wait_unmapped(menu.id, f"the tray menu to close after {label!r}")


def first_frame_colours(sheet):
    """The colours of the opaque pixels of a strip's first square frame."""
    height = int(subprocess.run(["identify", "-format", "%h", str(sheet)], capture_output=True, text=True,
                                check=True).stdout)
    raw = subprocess.run(["convert", str(sheet), "-crop", f"{height}x{height}+0+0", "+repage", "-depth", "8",
                          "rgba:-"], capture_output=True, check=True).stdout
    return {tuple(raw[i:i + 3]) for i in range(0, len(raw), 4) if raw[i + 3] >= 128}
