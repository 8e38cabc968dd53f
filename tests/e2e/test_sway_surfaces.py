"""Pets on native Wayland windows under headless sway: the pets run on
XWayland, and the windows they climb come from sway's own tree. A black cat
dropped above a foot window stands on its title bar's top, rides along when
the window moves and falls when it closes; a bird perches on its corner."""

import os
import unittest

import sway_desktop
from fixture import BIRD_SIZE, CAT_SIZE, PetScenario, progression_record
from polling import holds_for
from wayland_pointer import PRESSED, RELEASED

# sway tells of windows opening and closing, but not of a floating window
# moved: the pets see a move at their next regular scan, every 2 s.
SCAN_SECONDS = 2.0
REACTION_SECONDS = SCAN_SECONDS + 1.0
DROP_HEIGHT = 250
BIRDS = 3
# The birds' choices follow this seed; with the window small and near where
# they start, every perch they pick is one of its two top corners, within a
# flight's reach.
BIRD_SEED = "7"
PERCH_TIMEOUT = 60.0
PERCH_HOLD_SECONDS = 0.3


class SwaySurfaces(PetScenario):
    def start_x_server(self):
        missing = sway_desktop.missing_tools()
        if missing:
            self.skipTest(f"{', '.join(missing)} not installed (scripts/setup installs them)")
        self.sway = sway_desktop.SwaySession()
        return self.sway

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

    def drop_pet(self, pet, top_left):
        """Drags the pet by its middle with sway's pointer (XWayland's own
        follows only the compositor's) and lets it go at top_left."""
        pointer = self.sway.pointer()

        def on_pet():
            # A walking pet moves on while the pointer travels, and XWayland
            # hears of the pointer only over its picture, not over clear pixels.
            now = self.window(pet.id)
            for dx, dy in ((0, 0), (0, 16), (-16, 16), (16, 16), (0, 32)):
                point = (now.center[0] + dx, now.center[1] + dy)
                pointer.move_to(*point)
                if holds_for(lambda: self.desktop.pointer() != point, 0.5):
                    continue
                if self.desktop.window_at_pointer() == pet.id:
                    return now, point
            return None
        grabbed, point = self.wait(on_pet, f"the pointer on {pet}")
        grip = (point[0] - grabbed.x, point[1] - grabbed.y)
        pointer.button(PRESSED)
        try:
            pointer.move_to(top_left[0] + grip[0], top_left[1] + grip[1])
            self.wait(lambda: (window := self.window(pet.id)) and (window.x, window.y) == tuple(top_left),
                      f"the pet to follow the pointer to {tuple(top_left)}")
        finally:
            pointer.button(RELEASED)

    def visible_top(self, frame):
        """The first row, down the frame's middle, that is not the desktop."""
        column = frame.x + frame.width // 2
        pixels = self.sway.pixels(column, 0, 1, frame.y + frame.height)
        return next((row for row, (colour,) in enumerate(pixels) if colour != sway_desktop.BACKGROUND), None)

    def wait_on_edge_of(self, pet_id, foot, offset, what, timeout):
        def on_edge():
            pet, frame = self.window(pet_id), foot.frame()
            return pet if pet and frame and pet.bottom == frame.y and pet.x - frame.x == offset else None
        return self.wait(on_edge, what, timeout)

    @unittest.skip("the virtual pointer's press does not start a drag of the pet yet: the pointer reaches "
                   "the pet's window, the pet does not follow it")
    def test_a_cat_stands_on_a_native_windows_title_bar_rides_along_and_falls_when_it_closes(self):
        self.prepare("progression.json", progression_record(unlocked_pets=["mochi", "black_cat"]))
        foot = self.open_foot(600, 300, 400, 300)
        frame = foot.frame()
        self.assertEqual(self.visible_top(frame), frame.y, "sway's title bar is what shows")
        self.launch_on_sway("black_cat")
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the cat's window"))

        self.drop_pet(pet, (frame.x + frame.width // 3, frame.y - DROP_HEIGHT))
        pet = self.wait_resting(pet.id, "the cat to land on the title bar's top", bottom=frame.y)
        offset = pet.x - frame.x
        self.assertTrue(holds_for(lambda: self.window(pet.id) == pet, 1.0), "the cat did not stay on the window")
        self.sway.screenshot(os.environ.get("PIPPALOO_SWAY_SCREENSHOT", str(self.scratch / "sway.png")))

        for destination in ((900, 500), (300, 200)):
            foot.move(*destination)
            pet = self.wait_on_edge_of(pet.id, foot, offset, f"the cat to ride along to {destination}",
                                       REACTION_SECONDS)

        foot.close()
        self.wait(lambda: (falling := self.window(pet.id)) and falling.y > pet.y,
                  "the cat to fall when the window closes", REACTION_SECONDS)
        self.wait_resting(pet.id, "the cat back on the ground")

    def bird_windows(self):
        shown = [history.id for history in self.events.shown(BIRD_SIZE)]
        return shown if len(shown) == BIRDS else None

    def sits_at(self, bird_id, spots):
        bird = self.window(bird_id)
        at_spot = bird is not None and (bird.x, bird.y) in spots
        return at_spot and holds_for(lambda: self.window(bird_id) == bird, PERCH_HOLD_SECONDS)

    def test_a_bird_perches_on_a_native_windows_top_corner(self):
        self.prepare("preferences.json", {"activity_frequency": 10})
        self.prepare("progression.json", progression_record(unlocked_pets=["mochi", "crow"]))
        # No taller than 200 pixels, so its only perches are its top corners.
        foot = self.open_foot(240, 160, 1560, 700)
        frame = foot.frame()
        on_corners = {(frame.x, frame.y - BIRD_SIZE[1]),
                      (frame.x + frame.width - BIRD_SIZE[0], frame.y - BIRD_SIZE[1])}
        self.launch_on_sway(*(["crow"] * BIRDS), seed=BIRD_SEED)
        birds = self.wait(self.bird_windows, f"{BIRDS} bird windows")
        self.wait(lambda: any(self.sits_at(bird, on_corners) for bird in birds),
                  f"a bird to perch with its feet on a top corner of {frame}", PERCH_TIMEOUT)


if __name__ == "__main__":
    unittest.main()
