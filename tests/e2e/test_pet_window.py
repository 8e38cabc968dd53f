"""The pet window on its own: the first start, a pat, a drag."""

from fixture import (CAT_SIZE, DAILY_BONUS, GROUND_LINE, HEART_SIZE, PetScenario, today)
from polling import holds_for

START_POSITION = (1774, 884)   # 1920 - 96 - 50, 1080 - 96 - 100


class FirstStart(PetScenario):
    def test_a_new_user_gets_the_data_folder_the_bonus_and_a_cat_that_falls_to_the_ground(self):
        program = self.launch()
        pet = self.wait_for_new_window(CAT_SIZE, what="the pet window")
        self.assertEqual(self.events.history(pet).first_shown_at, START_POSITION + CAT_SIZE)

        program.wait_for_line(DAILY_BONUS, 10)
        self.assertTrue(program.data_folder.is_dir())
        record = self.wait_progression("the fresh record with the bonus", xp=100, coins=50)
        self.assertEqual(record["level"], 2)
        self.assertEqual(record["last_daily_bonus"], today())
        self.assertEqual(record["unlocked_pets"], ["mochi"])
        self.assertIn("BlueBall-Sheet.png", record["unlocked_items"])

        resting = self.wait_resting(pet)
        # Pets stand on the ground line itself, before and after the screen scans.
        self.assertEqual((resting.x, resting.bottom), (START_POSITION[0], GROUND_LINE))

    def test_a_second_start_on_the_same_day_brings_no_bonus(self):
        first = self.launch()
        first.wait_for_line(DAILY_BONUS, 10)
        self.wait_progression("the bonus", xp=100, coins=50)
        first.stop()

        mark = self.events.mark()
        second = self.launch()
        pet = self.wait_for_new_window(CAT_SIZE, since=mark)
        self.wait_resting(pet)
        self.assertNotIn(DAILY_BONUS, second.stdout.lines())
        self.wait_progression("no second bonus", xp=100, coins=50)


class Pat(PetScenario):
    def test_a_short_click_pats_the_pet_rewards_it_and_lets_a_heart_rise(self):
        self.prepare("preferences.json", {
            "pet_name": "Biscuit",
            "pet_stats": {"mochi": {"hunger": 50.0, "happiness": 50.0, "energy": 80.0, "last_pet_time": 0.0,
                                    "last_feed_time": 0.0, "pet_count": 3}}})
        program = self.launch()
        pet_id = self.wait_for_new_window(CAT_SIZE, what="the pet window")
        pet = self.wait_resting(pet_id)
        self.wait_progression("the daily bonus", xp=100, coins=50)
        mark = self.events.mark()

        self.click_on(pet)

        stats = self.wait(lambda: (program.pet_stats("mochi") or {}).get("pet_count") == 4
                          and program.pet_stats("mochi"), "the pat to be saved")
        self.assertEqual(stats["happiness"], 65.0)
        self.assertEqual(stats["hunger"], 50.0)
        self.assertEqual(program.read_json("preferences.json")["pet_name"], "Biscuit")
        self.wait_progression("15 XP and 20 coins for the pat", xp=115, coins=70)

        heart_id = self.wait_for_new_window(HEART_SIZE, since=mark, what="a heart")
        heart = self.events.history(heart_id)
        self.assertEqual(heart.first_shown_at[:2], (pet.x + 48, pet.y + 24))
        self.wait_unmapped(heart_id, "the heart to fade away", timeout=5)


class Drag(PetScenario):
    def test_the_pet_follows_the_pointer_and_falls_back_when_let_go(self):
        program = self.launch()
        pet_id = self.wait_for_new_window(CAT_SIZE, what="the pet window")
        pet = self.wait_resting(pet_id)
        self.wait_progression("the daily bonus", xp=100, coins=50)
        grip = (pet.center[0] - pet.x, pet.center[1] - pet.y)

        self.desktop.move_pointer(*pet.center)
        self.desktop.press(1)
        try:
            for step in range(1, 11):
                pointer = (pet.center[0] - 60 * step, pet.center[1] - 50 * step)
                self.desktop.move_pointer(*pointer)
                expected = (pointer[0] - grip[0], pointer[1] - grip[1])
                self.wait(lambda: (w := self.window(pet_id)) and (w.x, w.y) == expected,
                          f"the pet to follow the pointer to {expected}")
            held = self.window(pet_id)
            # Held up there, it does not fall.
            self.assertTrue(holds_for(lambda: self.window(pet_id) == held, 0.5))
        finally:
            self.desktop.release(1)

        landed = self.wait_resting(pet_id, "the pet to fall back to the ground")
        self.assertEqual(landed.x, held.x)
        self.assertEqual(landed.bottom, GROUND_LINE, "the same line as before the drag")
        # A long drag is no pat.
        self.assertEqual(program.progression()["xp"], 100)
