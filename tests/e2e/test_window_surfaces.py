"""Pets on the user's own windows under openbox: a cat dropped above a window
stands on the edge a person sees (the top of openbox's title bar), rides
along when the window moves and falls when it closes; a minimized window
holds nothing up, nor does a window's bottom edge; a bird perches on a
window's top corner."""

from fixture import BIRD_SIZE, CAT_SIZE, PetScenario, progression_record
from polling import holds_for

DESKTOP = (48, 80, 112)
# The window list is read again as soon as the X server reports a change
# (pets followed a moved window 0.1 to 0.3 s after xdotool was asked, here),
# and in any case every 2 s: a pet that notices within this time was told.
REACTION_SECONDS = 1.0
DROP_HEIGHT = 250       # how far above a window's top edge a pet is let go
# A bird decides every half second at the highest activity, but most of its
# flights go elsewhere: one bird first sat on a corner of a small window
# after 30 s to well over 3 minutes, so three look out for one.
BIRDS = 3
PERCH_TIMEOUT = 240.0
# A bird in flight moves on every 50 ms tick; one that stays this long at a
# corner sits there, as a person sees it.
PERCH_HOLD_SECONDS = 0.3


class WindowSurfaces(PetScenario):
    def setUp(self):
        super().setUp()
        self.start_window_manager()
        self.show_solid_desktop(DESKTOP)

    def standing_cat(self):
        self.launch()
        return self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))

    def visible_top(self, frame):
        """The first row of the screen, down the frame's middle, that is not
        the desktop: the window's top edge as a person sees it."""
        column = frame.x + frame.width // 2
        pixels = self.desktop.pixels(column, 0, 1, frame.y + frame.height)
        return next((row for row, (colour,) in enumerate(pixels) if colour != DESKTOP), None)

    def drop_above(self, pet, frame):
        self.drop_pet(pet, (frame.x + frame.width // 3, frame.y - DROP_HEIGHT))

    def wait_on_edge_of(self, pet_id, user_window, offset, what, timeout):
        """The pet once it stands on the window's top edge, offset pixels
        from the window's left."""
        def on_edge():
            pet, frame = self.window(pet_id), user_window.frame()
            return pet if pet and frame and pet.bottom == frame.y and pet.x - frame.x == offset else None
        return self.wait(on_edge, what, timeout)

    def test_a_cat_stands_on_a_windows_top_edge_rides_along_and_falls_when_it_closes(self):
        user_window = self.open_user_window(400, 300, 600, 300)
        frame = user_window.frame()
        self.assertEqual(self.visible_top(frame), frame.y, "openbox's frame is what shows")
        pet = self.standing_cat()

        self.drop_above(pet, frame)
        pet = self.wait_resting(pet.id, "the cat to land on the window's top edge", bottom=frame.y)
        offset = pet.x - frame.x
        self.assertTrue(holds_for(lambda: self.window(pet.id) == pet, 1.0), "the cat did not stay on the window")

        for destination in ((900, 500), (300, 200)):
            user_window.move(*destination)
            pet = self.wait_on_edge_of(pet.id, user_window, offset, f"the cat to ride along to {destination}",
                                       REACTION_SECONDS)

        user_window.close()
        self.wait(lambda: (falling := self.window(pet.id)) and falling.y > pet.y,
                  "the cat to fall when the window closes", REACTION_SECONDS)
        self.wait_resting(pet.id, "the cat back on the ground")

    def test_a_minimized_window_holds_no_pet(self):
        user_window = self.open_user_window(400, 300, 600, 300)
        frame = user_window.frame()
        pet = self.standing_cat()
        user_window.minimize()
        self.wait(lambda: user_window.frame() is None, "the window to be minimized")

        self.drop_above(pet, frame)
        self.wait_resting(pet.id, "the cat to fall through where the window was to the ground")

    def test_a_cat_let_go_inside_a_window_falls_out_through_its_bottom(self):
        # Floating well above the ground, with room under it for a cat.
        user_window = self.open_user_window(400, 200, 600, 300)
        frame = user_window.frame()
        pet = self.standing_cat()
        self.drop_pet(pet, (frame.x + frame.width // 3, frame.y + 40))
        self.wait_resting(pet.id, "the cat to fall through the window to the ground")

    def bird_windows(self):
        shown = [history.id for history in self.events.shown(BIRD_SIZE)]
        return shown if len(shown) == BIRDS else None

    def sits_at(self, bird_id, spots):
        """Whether the bird stays at one of the spots (top-left corners of
        its window) for a moment."""
        bird = self.window(bird_id)
        at_spot = bird is not None and (bird.x, bird.y) in spots
        return at_spot and holds_for(lambda: self.window(bird_id) == bird, PERCH_HOLD_SECONDS)

    def test_a_bird_perches_on_a_windows_top_corner(self):
        self.prepare("preferences.json", {"activity_frequency": 10})
        self.prepare("progression.json", progression_record(unlocked_pets=["mochi", "crow"]))
        # Small and in the middle: a flight covers at most 400 pixels each
        # way, and a bird reaches this window's corners from most of the screen.
        user_window = self.open_user_window(160, 120, 880, 480)
        frame = user_window.frame()
        on_corners = {(frame.x, frame.y - BIRD_SIZE[1]),
                      (frame.x + frame.width - BIRD_SIZE[0], frame.y - BIRD_SIZE[1])}
        self.launch(args=("--pet", "crow") * BIRDS)
        birds = self.wait(self.bird_windows, f"{BIRDS} bird windows")

        self.wait(lambda: any(self.sits_at(bird, on_corners) for bird in birds),
                  f"a bird to perch with its feet on a top corner of {frame}", PERCH_TIMEOUT)
