"""The info card: it opens beside its pet however it was asked for, the
cards of two pets keep apart, and a click closes one."""

from fixture import CAT_SIZE, GROUND_LINE, PetScenario, progression_record
from themed_menu import MAIN_MENU

CARD_SIZE = (308, 100)
GAP_FROM_PET = 8


def overlaps(a, b):
    return a.x < b.x + b.width and b.x < a.x + a.width and a.y < b.y + b.height and b.y < a.y + a.height


class InfoCard(PetScenario):
    def wait_for_card(self, since, what):
        return self.window(self.wait_for_new_window(CARD_SIZE, since=since, what=what))

    def assert_beside(self, card, pet_id):
        pet = self.window(pet_id)
        self.assertFalse(overlaps(card, pet), f"the card {card} covers its pet {pet}")
        # Above a pet on the ground, centred on it but for the screen's edge;
        # the pet may have walked a little since.
        self.assertEqual(card.y + card.height, GROUND_LINE - CAT_SIZE[1] - GAP_FROM_PET)
        self.assertLess(abs(card.center[0] - pet.center[0]), card.width // 2, f"{card} is not beside {pet}")

    def test_two_pets_cards_open_beside_them_apart_and_a_click_closes_one(self):
        self.prepare("progression.json", progression_record())
        mark = self.events.mark()
        self.launch(args=["--pet", "mochi", "--pet", "mochi"])
        self.wait(lambda: len(self.events.shown(CAT_SIZE, mark)) == 2, "both pets")
        first, second = (self.wait_resting(history.id) for history in self.events.shown(CAT_SIZE, mark))

        # From the keyboard: the pointer stays where the menu was asked for.
        mark = self.events.mark()
        self.open_menu(first)
        self.desktop.keys("Down", "Return")
        first_card = self.wait_for_card(mark, "the first pet's card")
        self.assert_beside(first_card, first.id)

        mark = self.events.mark()
        self.walk_menus(self.window(second.id), (MAIN_MENU, "Pet Info"))
        second_card = self.wait_for_card(mark, "the second pet's card")
        self.assertFalse(overlaps(first_card, second_card), f"{first_card} and {second_card} overlap")
        for pet in (first, second):
            self.assertFalse(overlaps(second_card, self.window(pet.id)), f"{second_card} covers a pet")

        self.desktop.click(*first_card.center)
        self.wait_unmapped(first_card.id, "a click to close the card")
        self.assertTrue(self.desktop.is_viewable(second_card.id), "the other card closed too")
