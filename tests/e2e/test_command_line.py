"""The command line: answers that need no display and touch no file, and
several pets opened at once in one program."""

import os
import subprocess

from fixture import BIRD_SIZE, CAT_SIZE, PetScenario, progression_record


class CommandLine(PetScenario):
    def run_alone(self, *args):
        """The program with no display at all, as from a plain terminal."""
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["HOME"] = str(self.home)
        return subprocess.run([self.binary, *args], env=env, capture_output=True, text=True, timeout=20)

    def test_help_version_and_mistakes_are_answered_without_a_display_or_a_file(self):
        cases = [
            (["--help"], 0, "--pet <type>", ""),
            (["--version"], 0, "pippaloo ", ""),
            (["--pet", "dragon"], 2, "", "unknown pet type 'dragon'"),
            (["--sparkles"], 2, "", "Unknown option 'sparkles'"),
        ]
        for args, status, output, errors in cases:
            with self.subTest(args=args):
                result = self.run_alone(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(output, result.stdout)
                self.assertIn(errors, result.stderr)
        self.assertFalse((self.home / ".pippaloo").exists(), "nothing was written")

    def test_a_locked_pet_says_what_it_needs(self):
        self.prepare("progression.json", progression_record(level=3, coins=10))
        result = self.run_alone("--pet", "crow")
        self.assertEqual(result.returncode, 2)
        self.assertIn("Crow is still locked: it needs level 11 and 350 coins", result.stderr)

    def test_each_pet_asked_for_opens_in_one_program(self):
        self.prepare("progression.json",
                     progression_record(level=12, xp=4000, unlocked_pets=["mochi", "crow", "black_cat"]))
        mark = self.events.mark()
        self.launch(args=["--pet", "black_cat", "--pet", "crow"])
        cat = self.wait_for_new_window(CAT_SIZE, since=mark, what="the black cat")
        bird = self.wait_for_new_window(BIRD_SIZE, since=mark, what="the crow")
        self.assertNotEqual(cat, bird)
        self.wait_progression("the stored progression, untouched", xp=4000)
        self.assertTrue(self.program.running())
