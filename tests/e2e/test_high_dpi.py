"""A desktop scaled by two: a pet is drawn twice as large and stays pixel art,
every art pixel a square of one colour with no blurred edges, standing on
the ground line and on a window's top edge where the screen shows them."""

from desktop import SCREEN_HEIGHT
from fixture import CAT_SIZE, PetScenario

SCALE = 2
SCALED_CAT = (CAT_SIZE[0] * SCALE, CAT_SIZE[1] * SCALE)
# Pictures are enlarged three times, art pixel for art pixel.
ART_PIXEL = 3 * SCALE
# The ground line in device pixels: 50 of the program's own pixels above the
# bottom of the screen as the program sees it.
SCALED_GROUND_LINE = (SCREEN_HEIGHT // SCALE - 50) * SCALE
DESKTOP = (48, 80, 112)
# Both ways of scaling a desktop: the whole program, or a screen by itself.
SCALINGS = ({"QT_SCALE_FACTOR": str(SCALE)}, {"QT_SCREEN_SCALE_FACTORS": str(SCALE)})


def mixed_art_pixels(pixels):
    """(left, top, colours) of each art pixel of a window's picture, counted
    from its top-left corner, that is not all one colour."""
    mixed = []
    for top in range(0, len(pixels), ART_PIXEL):
        for left in range(0, len(pixels[0]), ART_PIXEL):
            colours = {colour for row in pixels[top:top + ART_PIXEL] for colour in row[left:left + ART_PIXEL]}
            if len(colours) > 1:
                mixed.append((left, top, sorted(colours)))
    return mixed


class ScaledDesktop(PetScenario):
    def setUp(self):
        super().setUp()
        self.show_solid_desktop(DESKTOP)

    def standing_pet(self, scaling):
        mark = self.events.mark()
        self.launch(extra_env=scaling)
        pet_id = self.wait_for_new_window(SCALED_CAT, since=mark, what="a pet window twice as large")
        return self.wait_resting(pet_id, "the pet to stand on the ground line", bottom=SCALED_GROUND_LINE)

    def picture(self, pet):
        """The pixels of the pet's window, taken in one piece while it stands
        still. Its shape and its picture change together at each frame, both
        in whole art pixels, so even a frame caught half drawn shows none but
        whole art pixels."""
        pixels = self.desktop.pixels(pet.x, pet.y, pet.width, pet.height)
        self.assertEqual(self.window(pet.id), pet, "the pet moved while its picture was taken")
        return pixels

    def test_a_pet_is_drawn_twice_as_large_with_sharp_art_pixels_on_the_ground_line(self):
        for scaling in SCALINGS:
            with self.subTest(scaling=scaling):
                pet = self.standing_pet(scaling)
                pixels = self.picture(pet)

                blurred = mixed_art_pixels(pixels)
                self.assertFalse(blurred, f"{len(blurred)} art pixels of {ART_PIXEL}x{ART_PIXEL} are not one colour; "
                                          f"the first (left, top, colours): {blurred[:2]}")
                pet_rows = [y for y in range(pet.height) if any(colour != DESKTOP for colour in pixels[y])]
                self.assertTrue(pet_rows, "the pet does not show")
                self.assertEqual(pet.y + pet_rows[-1] + 1, SCALED_GROUND_LINE, "the feet are not on the ground line")
                self.program.stop()

    def test_a_pet_lands_on_a_windows_top_edge_where_the_screen_shows_it(self):
        self.start_window_manager()
        # At even device pixels, the edge lies on a whole pixel of the program's own.
        user_window = self.open_user_window(400, 300, 600, 600)
        frame = user_window.frame()
        for scaling in SCALINGS:
            with self.subTest(scaling=scaling):
                pet = self.standing_pet(scaling)
                self.drop_pet(pet, (frame.x + 134, frame.y - 400))
                self.wait_resting(pet.id, "the pet to land on the window's top edge", bottom=frame.y)
                self.program.stop()
