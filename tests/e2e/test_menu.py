"""The pet's themed menu: feeding, a toy, buying and switching the pet, and
companions that come and go."""

from desktop import SCREEN_WIDTH
from fixture import (BALL_SIZE, BIRD_SIZE, CAT_SIZE, DAILY_BONUS, GROUND_LINE, HEART_SIZE, PetScenario,
                     progression_record)
from polling import holds_for
from themed_menu import BIRDS_MENU, ITEMS_MENU, MAIN_MENU, PET_MENU, TOYS_MENU

FLOOR = GROUND_LINE   # items rest 50 pixels above the bottom, like pets


class FeedAndToys(PetScenario):
    def test_feeding_pays_and_a_blue_ball_falls_to_the_floor_and_can_be_thrown(self):
        self.prepare("preferences.json", {"pet_stats": {"mochi": {
            "hunger": 40.0, "happiness": 60.0, "energy": 90.0, "last_pet_time": 0.0, "last_feed_time": 0.0,
            "pet_count": 0}}})
        self.prepare("progression.json", progression_record(xp=300, level=3, coins=10))
        program = self.launch()
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))

        mark = self.events.mark()
        self.walk_menus(pet, (MAIN_MENU, "Feed Pet"))
        self.wait_progression("25 XP and 32 coins for the meal", xp=325, coins=42)
        stats = self.wait(lambda: program.pet_stats("mochi"), "the meal to be saved")
        self.assertEqual((stats["hunger"], stats["happiness"]), (70.0, 70.0))
        heart = self.wait_for_new_window(HEART_SIZE, since=mark, what="the heart that follows a meal")
        self.wait_unmapped(heart, "the heart to fade away", timeout=5)

        pet = self.wait_resting(pet.id)
        mark = self.events.mark()
        self.walk_menus(pet, (MAIN_MENU, "Spawn Item"), (ITEMS_MENU, "Toys"), (TOYS_MENU, "Blue Ball"))
        ball_id = self.wait_for_new_window(BALL_SIZE, since=mark, what="the blue ball")
        # Put beside the pet, level with its top, before its first fall, and
        # wholly on the screen: the pet stands by the right edge, where the
        # ball has no room, so on its left.
        self.assertGreater(pet.x + pet.width + 10 + BALL_SIZE[0], SCREEN_WIDTH)
        self.assertIn((pet.x - 10 - BALL_SIZE[0], pet.y) + BALL_SIZE, self.events.history(ball_id).positions)
        ball = self.wait_item_at_rest(ball_id)
        self.assertEqual(ball.bottom, FLOOR)
        self.assertLessEqual(ball.x + ball.width, SCREEN_WIDTH)

        # A throw: drag it 300 pixels to the left and 100 up, and let go.
        self.desktop.move_pointer(*ball.center)
        self.desktop.press(1)
        try:
            for step in range(1, 7):
                self.desktop.move_pointer(ball.center[0] - 50 * step, ball.center[1] - 100 * step // 6)
            let_go_at = self.wait(lambda: (w := self.window(ball_id)) and w.x <= ball.x - 250 and w,
                                  "the ball to follow the pointer")
        finally:
            self.desktop.release(1)
        thrown = self.wait_item_at_rest(ball_id)
        self.assertEqual(thrown.bottom, FLOOR)
        # It flew on by itself, well beyond where it was let go.
        self.assertLess(thrown.x, let_go_at.x - 100)

    def wait_item_at_rest(self, item_id):
        def at_rest():
            item = self.window(item_id)
            if item is None or item.bottom != FLOOR:
                return None
            return item if holds_for(lambda: self.window(item_id) == item, 0.3) else None
        return self.wait(at_rest, "the item to come to rest on the floor")


class BuyAndSwitch(PetScenario):
    def test_buying_the_blue_jay_switches_the_window_and_the_next_start_shows_it(self):
        self.prepare("progression.json", progression_record(xp=4200, level=12, coins=1000))
        program = self.launch()
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))

        self.walk_menus(pet, (MAIN_MENU, "Switch Pet"), (PET_MENU, "Birds"), (BIRDS_MENU, "Blue Jay"))
        program.wait_for_line("[Unlocked!] Blue Jay unlocked!", 10)
        self.wait(lambda: (w := self.window(pet.id)) and w.size == BIRD_SIZE, "the window to become a bird")
        record = self.wait_progression("the price paid", coins=720)
        self.assertIn("blue_jay", record["unlocked_pets"])
        self.wait(lambda: (program.read_json("preferences.json") or {}).get("last_pet") == "blue_jay",
                  "the new pet to be remembered")
        program.stop()

        mark = self.events.mark()
        self.launch()
        bird = self.wait_for_new_window(BIRD_SIZE, since=mark, what="the blue jay's window")
        self.assertEqual(self.events.history(bird).first_shown_at, (1806, 916) + BIRD_SIZE)
        self.assertEqual(self.events.shown(CAT_SIZE, since=mark), [])


class Companions(PetScenario):
    def test_a_companion_opens_beside_the_pet_and_the_last_close_ends_the_program(self):
        program = self.launch()
        first = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))

        mark = self.events.mark()
        self.walk_menus(first, (MAIN_MENU, "Spawn Another Pet"))
        companion_id = self.wait_for_new_window(CAT_SIZE, since=mark, what="the companion")
        # The first pet stands at the right edge: the companion opens on its left, feet level.
        self.assertEqual(self.events.history(companion_id).first_shown_at, (first.x - 10 - 96, first.y) + CAT_SIZE)
        companion = self.wait_resting(companion_id, "the companion to stand on the ground")
        self.assertEqual(program.stdout.lines().count(DAILY_BONUS), 1)

        self.walk_menus(self.uncovered(companion, first), (MAIN_MENU, "Close This Pet"))
        self.wait_unmapped(companion_id, "the companion to close")
        self.assertTrue(holds_for(program.running, 1.0), "closing one of two pets ended the program")
        self.assertIsNotNone(self.window(first.id))

        self.walk_menus(self.wait_resting(first.id), (MAIN_MENU, "Close This Pet"))
        self.assertEqual(program.wait_for_exit(10), 0)

    def uncovered(self, window, other):
        """The part of window that other does not cover, to click on."""
        if window.x >= other.x + other.width or window.x + window.width <= other.x:
            return window
        left = max(window.x, other.x + other.width) if window.x > other.x else window.x
        right = min(window.x + window.width, other.x) if window.x < other.x else window.x + window.width
        return type(window)(window.id, window.name, left, window.y, right - left, window.height)
