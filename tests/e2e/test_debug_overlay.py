"""The debug overlay on real X11 desktops: a layer over the whole screen that
the window manager leaves alone, that takes no click and no focus, and that
lets the desktop show around what it draws where no compositor runs."""

import re

from desktop import SCREEN_HEIGHT, SCREEN_WIDTH, desktop_colour
from fixture import CAT_SIZE, PetScenario

SCREEN_SIZE = (SCREEN_WIDTH, SCREEN_HEIGHT)
WHITE = (255, 255, 255)
# A stretch of the screen with nothing of the overlay's in it: away from its
# text in the top-left corner, the ground line, the pet and the xlogo.
EMPTY_STRETCH = (300, 300, 400, 300)
TEXT_CORNER = (0, 0, 300, 70)
USER_WINDOW = (240, 200, 1300, 300)   # width, height, x, y


class DebugOverlay(PetScenario):
    def start_debugging(self):
        """Opens the user's window, starts the program with --debug and gives
        its overlay and its pet once the pet stands on the ground."""
        self.open_user_window(*USER_WINDOW)
        self.launch(args=("--debug",))
        overlay = self.window(self.wait_for_new_window(SCREEN_SIZE, what="the overlay"))
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        return overlay, pet

    def assert_desktop_around_the_drawing(self):
        x, y, width, height = EMPTY_STRETCH
        rows = self.desktop.pixels(x, y, width, height)
        hidden = [(x + column, y + row) for row, line in enumerate(rows) for column, pixel in enumerate(line)
                  if pixel != desktop_colour(x + column, y + row)]
        self.assertEqual(hidden[:5], [], f"{len(hidden)} pixels of the desktop hidden by the overlay")

    def assert_right_click_opens_the_menu(self, pet):
        menu = self.open_menu(pet)
        self.assertNotEqual(menu.size, SCREEN_SIZE)

    def assert_left_alone_by_the_window_manager(self, overlay):
        self.assertEqual((overlay.x, overlay.y), (0, 0), "the overlay was moved")
        info = self.desktop.tool("xwininfo", "-id", str(overlay.id))
        self.assertTrue(re.search(r"Override Redirect State: yes", info), "the overlay is managed")
        self.assertNotIn(overlay.id, self.desktop.managed_windows())
        self.assertNotEqual(self.desktop.focused_window(), overlay.id, "the overlay took the focus")

    def test_without_a_compositor_the_desktop_shows_around_it_and_clicks_reach_the_pet(self):
        self.start_window_manager()
        self.show_desktop_picture()
        overlay, pet = self.start_debugging()

        self.assert_left_alone_by_the_window_manager(overlay)
        self.assert_desktop_around_the_drawing()
        x, y, width, height = TEXT_CORNER
        self.wait(lambda: any(WHITE in row for row in self.desktop.pixels(x, y, width, height)),
                  "the overlay's text in the top-left corner")
        self.assert_right_click_opens_the_menu(pet)

    def test_with_a_compositor_clicks_still_reach_the_pet(self):
        # xcompmgr paints no desktop picture, only the windows blended.
        self.start_window_manager()
        self.start_compositor()
        overlay, pet = self.start_debugging()

        self.assert_left_alone_by_the_window_manager(overlay)
        self.assert_right_click_opens_the_menu(pet)
