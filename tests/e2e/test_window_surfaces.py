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
# A glide covers four pixels a tick: a hundred pixels in about a second and
# a half, with room here for a busy machine.
PERCH_GLIDE_SECONDS = 15.0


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

    def test_a_bird_let_go_beside_a_windows_corner_perches_on_it(self):
        self.prepare("progression.json", progression_record(unlocked_pets=["mochi", "crow"]))
        user_window = self.open_user_window(160, 120, 880, 480)
        frame = user_window.frame()
        corner = (frame.x, frame.y - BIRD_SIZE[1])
        self.launch(args=("--pet", "crow"))
        bird = self.window(self.wait_for_new_window(BIRD_SIZE, what="the bird window"))

        # Above and to the left of the corner, clear of the window: the
        # corner is the nearest hold, nearer than the ground far below.
        self.drop_pet(bird, (corner[0] - 100, corner[1] - 30))
        # Every place the window took is on record: it lands there even when
        # its next decision, which may come as it lands, takes it off again.
        self.wait(lambda: corner + BIRD_SIZE in self.events.history(bird.id).positions,
                  f"the bird to glide onto the top-left corner of {frame}", PERCH_GLIDE_SECONDS)
