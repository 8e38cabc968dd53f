"""One program per user and display, and an orderly end when the system asks
for one: a second launch hands its pet over, and SIGTERM saves and exits 0."""

import signal
import time

from fixture import CAT_SIZE, PetScenario, progression_record
from pet_program import PetProgram

PAT_COOLDOWN = 2.0


class OneProgram(PetScenario):
    def second_launch(self, *args):
        second = PetProgram(self.binary, self.desktop, self.home, args=args)
        self.addCleanup(second.stop)
        return second

    def test_a_second_launch_opens_its_pet_in_the_running_program_and_no_reward_is_lost(self):
        self.prepare("progression.json", progression_record(xp=0, coins=0))
        first = self.launch()
        mark = self.events.mark()
        pet_a = self.wait_resting(self.wait_for_new_window(CAT_SIZE, since=mark, what="the first pet"))

        second = self.second_launch()
        self.assertEqual(second.wait_for_exit(15), 0)
        self.assertIn("[Pippaloo] Already running: the pet opens there", second.stdout.lines())
        shown = self.wait(lambda: len(self.events.shown(CAT_SIZE, since=mark)) == 2
                          and self.events.shown(CAT_SIZE, since=mark), "a second pet in the first program")
        pet_b = self.wait_resting(shown[1].id, "the handed-over pet to stand")
        self.assertTrue(first.running())

        pats = 0
        for _ in range(3):
            for pet in (pet_a, pet_b):
                self.click_on(self.wait_resting(pet.id))
                pats += 1
                self.wait_progression(f"pat {pats}", xp=15 * pats, coins=20 * pats)
            # Each pat was made before the file showed it: from here on, a
            # pet's next pat is certainly past its cooldown.
            time.sleep(PAT_COOLDOWN)

    def test_sigterm_saves_and_ends_with_status_0(self):
        program = self.launch()
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        self.assertIsNone(program.pet_stats("mochi"), "nothing saved yet")
        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait_for_exit(10), 0)
        self.assertIsNotNone(program.pet_stats("mochi"), "the stats were saved on the way out")
