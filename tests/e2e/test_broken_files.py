"""Damaged data files: the program starts all the same, keeps what it cannot
read beside the new file, keeps a copy of a file whose values it had to
replace, and plays normally."""

import json

from fixture import CAT_SIZE, DAILY_BONUS, PetScenario

TRUNCATED_PROGRESSION = b'{\n  "global": {\n    "xp": 1250,\n    "level": 5,\n    "coi'
LIST_PREFERENCES = b"[]"
WRONG_TYPE_PREFERENCES = json.dumps({
    "last_pet": 42, "show_stats": "yes", "enable_particles": "no", "note": "kept",
    "pet_stats": {"mochi": {"hunger": "full", "happiness": [], "pet_count": "many"}}}).encode()
WRONG_TYPE_PROGRESSION = json.dumps({
    "global": {"xp": "lots", "level": "top", "coins": None, "unlocked_pets": 7, "last_daily_bonus": 5},
    "extra": [1, 2]}).encode()

# name, damaged files written before the start: each is kept aside once
CASES = [
    ("truncated progression", {"progression.json": TRUNCATED_PROGRESSION}),
    ("preferences holding a list", {"preferences.json": LIST_PREFERENCES}),
    ("members of the wrong type",
     {"preferences.json": WRONG_TYPE_PREFERENCES, "progression.json": WRONG_TYPE_PROGRESSION}),
]


class BrokenFiles(PetScenario):
    def test_damaged_files_are_kept_aside_and_the_pet_plays_normally(self):
        for name, files in CASES:
            with self.subTest(name):
                self.home = self.scratch / name.replace(" ", "-")
                self.home.mkdir()
                for file_name, content in files.items():
                    self.prepare(file_name, content)
                self.play_once(files)

    def play_once(self, files):
        mark = self.events.mark()
        program = self.launch()
        try:
            pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, since=mark, what="the pet window"))
            program.wait_for_line(DAILY_BONUS, 10)
            # Whatever the files said, a fresh record with today's bonus.
            self.wait_progression("a fresh record with the bonus", xp=100, coins=50, level=2)

            self.click_on(pet)
            self.wait(lambda: (program.pet_stats("mochi") or {}).get("pet_count") == 1, "the pat to be saved")
            self.wait_progression("the pat's reward", xp=115, coins=70)

            for file_name in files:
                aside = program.kept_aside(file_name)
                self.assertEqual(len(aside), 1, f"{file_name} should be kept aside once: {aside}")
                self.assertEqual(aside[0].read_bytes(), files[file_name])
                self.assertIsInstance(program.read_json(file_name), dict)
            self.assert_unknown_members_survive(program, files)
        finally:
            program.stop()

    def assert_unknown_members_survive(self, program, files):
        if files.get("preferences.json") == WRONG_TYPE_PREFERENCES:
            self.assertEqual(program.read_json("preferences.json")["note"], "kept")
            stats = program.pet_stats("mochi")
            self.assertEqual((stats["hunger"], stats["happiness"]), (100.0, 100.0))
        if files.get("progression.json") == WRONG_TYPE_PROGRESSION:
            self.assertEqual(program.read_json("progression.json")["extra"], [1, 2])
