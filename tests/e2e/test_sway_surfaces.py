"""Pets on native Wayland windows under headless sway: the pets run on
XWayland, and the windows they climb come from sway's own tree. A black cat
that falls onto a foot window stands on its title bar's top, rides along
when the window moves and falls when it closes, on an unscaled desktop and
on one at scale 2; a bird perches on its corner; a pet makes room while a
window fills the screen."""

import os
import unittest

import sway_desktop
from fixture import CAT_SIZE, PetScenario, SharedServer, progression_record
from polling import holds_for

# sway tells of windows opening and closing, but not of a floating window
# moved: the pets see a move at their next regular scan, every 2 s, which a
# resting pet, whose beats may come a second apart, looks at up to a second
# later; sway's answers and a busy machine add a little more.
SCAN_SECONDS = 2.0
LONGEST_BEAT_SLEEP_SECONDS = 1.0
REACTION_SECONDS = SCAN_SECONDS + LONGEST_BEAT_SLEEP_SECONDS + 2.0
BIRDS = 3
# The birds' choices follow this seed; with the window small and near where
# they start, every perch they pick is one of its two top corners, within a
# flight's reach.
BIRD_SEED = "7"
PERCH_TIMEOUT = 60.0
# A pet starts 100 pixels above the bottom of the screen and 50 plus its
# width from the right, above the ground line (50 above the bottom): a
# window whose top lies between the two catches it as it falls.
CATCHING_DEPTH = 75
BLEND = 8


@unittest.skipIf(sway_desktop.missing_tools(), "sway, foot or grim is not installed (scripts/setup installs them)")
class SwayDesktop(PetScenario):
    """One headless sway for the class's scenarios, at the class's scale."""
    SCALE = 1

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.sway = sway_desktop.SwaySession(scale=cls.SCALE)
        cls.addClassCleanup(cls.sway.stop)

    def start_x_server(self):
        return SharedServer(self.sway)

    def launch_on_sway(self, *pets, seed=None):
        session = dict(SWAYSOCK=self.sway.socket, WAYLAND_DISPLAY=self.sway.wayland_display,
                       XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway")
        if seed is not None:
            session["PIPPALOO_RANDOM_SEED"] = seed
        args = [argument for pet in pets for argument in ("--pet", pet)]
        return self.launch(extra_env=session, args=args)

    def open_foot(self, width, height, x, y):
        foot = self.sway.open_foot(width, height, x, y)
        self.addCleanup(foot.close)
        return foot

    def visible_top(self, frame):
        """The first row, down the frame's middle, that is not the desktop."""
        column = frame.x + frame.width // 2
        pixels = self.sway.pixels(column, 0, 1, frame.y + frame.height)
        # A scaled output's picture, shrunk to layout pixels, blends a little.
        desktop = lambda colour: max(abs(a - b) for a, b in zip(colour, sway_desktop.BACKGROUND)) <= BLEND
        return next((row for row, (colour,) in enumerate(pixels) if not desktop(colour)), None)

    def wait_on_edge_of(self, pet_id, foot, what, timeout):
        """The pet once it stands on the window's top edge, wherever along it
        (a pet may walk there)."""
        def on_edge():
            pet, frame = self.window(pet_id), foot.frame()
            standing = pet and frame and pet.bottom == frame.y
            return pet if standing and frame.x <= pet.center[0] < frame.x + frame.width else None
        return self.wait(on_edge, what, timeout)

    def check_a_cat_rides_a_native_window(self):
        """The cat falls onto a foot window, stands on its title bar's top,
        rides along as it moves and falls when it closes, in sway's layout
        coordinates, which are XWayland's."""
        self.prepare("progression.json", progression_record(unlocked_pets=["mochi", "black_cat"]))
        width, height = (size // self.SCALE for size in sway_desktop.SCREEN_SIZE)
        foot_width = 600 // self.SCALE
        foot = self.open_foot(foot_width, 300 // self.SCALE, width - foot_width, height - CATCHING_DEPTH)
        frame = foot.frame()
        self.assertEqual(self.visible_top(frame), frame.y, "sway's title bar is what shows")
        self.launch_on_sway("black_cat")
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the cat's window"),
                                "the cat to land on the title bar's top", bottom=frame.y)
        self.assertTrue(holds_for(lambda: (now := self.window(pet.id)) and now.bottom == frame.y, 1.0),
                        "the cat did not stay on the window")

        foot.move(width * 3 // 8, height // 2)
        pet = self.wait_on_edge_of(pet.id, foot, "the cat to ride along to the middle", REACTION_SECONDS)
        self.sway.screenshot(os.environ.get("PIPPALOO_SWAY_SCREENSHOT", str(self.scratch / "sway.png")))
        foot.move(width // 8, height // 4)
        pet = self.wait_on_edge_of(pet.id, foot, "the cat to ride along to the top left", REACTION_SECONDS)

        foot.close()
        self.wait(lambda: (falling := self.window(pet.id)) and falling.y > pet.y,
                  "the cat to fall when the window closes", REACTION_SECONDS)
        self.wait_resting(pet.id, "the cat back on the ground", bottom=height - 50)


class SwaySurfaces(SwayDesktop):
    def test_a_cat_stands_on_a_native_windows_title_bar_rides_along_and_falls_when_it_closes(self):
        self.check_a_cat_rides_a_native_window()

    def test_a_bird_perches_on_a_native_windows_top_corner(self):
        self.prepare("preferences.json", {"activity_frequency": 10})
        self.prepare("progression.json", progression_record(unlocked_pets=["mochi", "crow"]))
        # No taller than 200 pixels, so its only perches are its top corners.
        foot = self.open_foot(240, 160, 1560, 700)
        frame = foot.frame()
        self.launch_on_sway(*(["crow"] * BIRDS), seed=BIRD_SEED)
        self.wait_for_a_bird_on_a_top_corner(frame.x, frame.y, frame.width, BIRDS, PERCH_TIMEOUT)


    def test_a_pet_hides_while_a_native_window_is_fullscreen_and_comes_back_where_it_was(self):
        foot = self.open_foot(400, 200, 100, 100)
        self.launch_on_sway()
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        foot.fullscreen(True)
        self.wait_unmapped(pet.id, "the pet to make room for the fullscreen window", REACTION_SECONDS)
        foot.fullscreen(False)
        back = self.wait(lambda: self.window(pet.id), "the pet to come back", REACTION_SECONDS)
        self.assertEqual((back.x, back.y), (pet.x, pet.y))


class ScaledSwaySurfaces(SwayDesktop):
    """sway 1.7 at scale 2 gives XWayland its output's logical size (960 by
    540 here) at 96 dpi and enlarges what X programs draw: XWayland's
    coordinates are sway's layout coordinates, and Qt sees a screen of scale
    1. The pets then stand on the same edges as on an unscaled desktop."""
    SCALE = 2

    def test_a_cat_rides_a_native_window_on_a_desktop_scaled_by_two(self):
        self.check_a_cat_rides_a_native_window()


if __name__ == "__main__":
    unittest.main()
