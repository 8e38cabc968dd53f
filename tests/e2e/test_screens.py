"""Every screen layout keeps every pet visible: pets stand on the ground line
of the screen under their feet, 50 pixels above that screen's own bottom, and
come back when the screen they stood on is unplugged."""

import unittest

import screens
from fixture import CAT_SIZE, PetScenario

PRIMARY = (0, 0, 1920, 1080)


def ground_line(screen):
    x, y, width, height = screen
    return y + height - 50


@unittest.skipIf(screens.unavailable(), screens.unavailable() or "")
class ScreenLayouts(PetScenario):
    def start_x_server(self):
        self.screens = screens.DummyScreens()
        return self.screens

    def drop_onto(self, pet, screen, offset):
        """Lets the pet go with its top-left corner this far into the screen."""
        self.drop_pet(pet, (screen[0] + offset[0], screen[1] + offset[1]))

    def wait_standing_on(self, pet_id, screen, what):
        def standing():
            window = self.window(pet_id)
            x, y, width, height = screen
            on_screen = window is not None and x <= window.x and window.x + window.width <= x + width
            return window if on_screen and window.bottom == ground_line(screen) else None
        return self.wait(standing, what, timeout=15)

    def test_a_pet_dropped_on_any_screen_stands_on_that_screens_ground_line(self):
        layouts = {
            "side by side": [PRIMARY, (1920, 0, 1920, 1080)],
            "second screen lower": [PRIMARY, (1920, 200, 1280, 1024)],
            "different heights": [PRIMARY, (1920, 0, 1280, 1024)],
            "stacked": [PRIMARY, (0, 1080, 1920, 1080)],
            "the shorter left of the primary": [(1280, 0, 1920, 1080), (0, 0, 1280, 1024)],
            "the shorter as the primary": [(0, 0, 1280, 1024), (1280, 0, 1920, 1080)],
        }
        for name, layout in layouts.items():
            with self.subTest(layout=name):
                self.screens.lay_out(layout)
                mark = self.events.mark()
                program = self.launch()
                # Ended whatever happens: a program left running would take
                # the next layout's pet as a second launch.
                try:
                    pet_id = self.wait_for_new_window(CAT_SIZE, since=mark, what="the pet window")
                    first, second = layout
                    pet = self.wait_standing_on(pet_id, first, "the pet to stand on the primary screen")
                    self.drop_onto(pet, second, (400, 300))
                    self.wait_standing_on(pet_id, second, f"the pet to stand on the second screen ({name})")
                finally:
                    program.stop()

    def test_a_pet_on_a_screen_that_is_unplugged_comes_back(self):
        second = (1920, 200, 1280, 1024)
        self.screens.lay_out([PRIMARY, second])
        program = self.launch()
        pet_id = self.wait_for_new_window(CAT_SIZE, what="the pet window")
        pet = self.wait_standing_on(pet_id, PRIMARY, "the pet to stand on the primary screen")
        self.drop_onto(pet, second, (511, 400))
        self.wait_standing_on(pet_id, second, "the pet to stand on the second screen")

        self.screens.unplug(1)
        self.wait_standing_on(pet_id, PRIMARY, "the pet back on the primary screen")
        self.assertTrue(program.running())
