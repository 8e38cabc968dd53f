"""Pets make room for a fullscreen window: an xlogo under openbox, made
fullscreen and active, hides the pets on its screen, and they come back,
each where it was, when it leaves fullscreen; a pet on another screen stays."""

import shutil
import unittest

import screens
from fixture import CAT_SIZE, PetScenario

PRIMARY = (0, 0, 1920, 1080)
SECOND = (1920, 0, 1920, 1080)


@unittest.skipIf(shutil.which("wmctrl") is None, "wmctrl is not installed (scripts/setup installs it)")
class FullscreenScenario(PetScenario):
    def open_pets(self, count):
        self.launch(args=["--pet", "mochi"] * count)
        def every_pet():
            shown = self.events.shown(CAT_SIZE)
            return shown if len(shown) >= count else None
        shown = self.wait(every_pet, f"{count} pets to show")
        return [self.wait_resting(history.id, "a pet to stand on the ground").id for history in shown]

    def fullscreen_logo(self):
        """An xlogo on the primary screen, active and fullscreen."""
        logo = self.open_user_window(300, 200, 200, 150)
        self.desktop.tool("xdotool", "windowactivate", "--sync", str(logo.id))
        self.desktop.tool("wmctrl", "-i", "-r", str(logo.id), "-b", "add,fullscreen")
        return logo

    def leave_fullscreen(self, logo):
        self.desktop.tool("wmctrl", "-i", "-r", str(logo.id), "-b", "remove,fullscreen")

    def placed(self, window_id):
        """Where the window is, shown or not, as (x, y)."""
        window = next(window for window in self.desktop.all_windows() if window.id == window_id)
        return (window.x, window.y)

    def wait_hidden(self, pet_id):
        self.wait(lambda: not self.desktop.is_viewable(pet_id), "the pet to make room")
        return self.placed(pet_id)

    def wait_back_where_it_was(self, pet_id, hidden_at):
        back = self.wait(lambda: self.window(pet_id), "the pet to come back")
        self.assertEqual((back.x, back.y), hidden_at, "the pet came back elsewhere")


class OnOneScreen(FullscreenScenario):
    def test_every_pet_hides_over_a_fullscreen_window_and_comes_back_where_it_was(self):
        self.start_window_manager()
        pets = self.open_pets(2)
        logo = self.fullscreen_logo()
        hidden_at = {pet_id: self.wait_hidden(pet_id) for pet_id in pets}
        # Out of sight, each stays where it went: its window is not moved.
        self.assertEqual({pet_id: self.placed(pet_id) for pet_id in pets}, hidden_at)

        self.leave_fullscreen(logo)
        for pet_id in pets:
            self.wait_back_where_it_was(pet_id, hidden_at[pet_id])
        self.assertTrue(self.program.running())

    def test_the_pets_show_while_another_window_is_active(self):
        self.start_window_manager()
        pet_id, = self.open_pets(1)
        logo = self.fullscreen_logo()
        hidden_at = self.wait_hidden(pet_id)
        other = self.open_user_window(200, 200, 600, 300)
        self.desktop.tool("xdotool", "windowactivate", "--sync", str(other.id))
        self.wait_back_where_it_was(pet_id, hidden_at)
        self.desktop.tool("xdotool", "windowactivate", "--sync", str(logo.id))
        self.wait_hidden(pet_id)


@unittest.skipIf(screens.unavailable(), screens.unavailable() or "")
class OnTwoScreens(FullscreenScenario):
    def start_x_server(self):
        self.screens = screens.DummyScreens()
        return self.screens

    def test_only_the_pets_on_the_fullscreen_windows_screen_hide(self):
        self.screens.lay_out([PRIMARY, SECOND])
        self.start_window_manager()
        staying, leaving = self.open_pets(2)
        self.drop_pet(self.window(leaving), (SECOND[0] + 500, 300))
        self.wait(lambda: (window := self.window(leaving)) and window.x >= SECOND[0] and
                  window.bottom == SECOND[3] - 50, "the second pet to stand on the second screen")

        logo = self.fullscreen_logo()
        hidden_at = self.wait_hidden(staying)
        self.assertTrue(self.desktop.is_viewable(leaving), "the pet on the other screen hid too")
        self.leave_fullscreen(logo)
        self.wait_back_where_it_was(staying, hidden_at)
        self.assertTrue(self.desktop.is_viewable(leaving))
