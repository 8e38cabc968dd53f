"""One program per user and display, and an orderly end when the system asks
for one: a second launch hands its pet over, and SIGTERM saves and exits 0."""

import os
import shutil
import signal
import time

from fixture import CAT_SIZE, PetScenario, progression_record
from pet_program import PetProgram

PAT_COOLDOWN = 2.0
# What a start says when it cannot take its turn at the start-up lock.
LOCK_WORDS = ("Pippaloo that is starting", "lock file", "Other launches cannot find")


class OneProgram(PetScenario):
    def second_launch(self, *args):
        return self.second_launch_of(self.binary, *args)

    def second_launch_of(self, binary, *args):
        second = PetProgram(binary, self.desktop, self.home, args=args)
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

    def assert_quiet_about_starting(self, program):
        said = [line for line in program.stdout.lines() if any(words in line for words in LOCK_WORDS)]
        self.assertEqual(said, [], "a first start spoke of another start")

    def test_a_first_start_says_nothing_about_waiting(self):
        first = self.launch()
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        self.assert_quiet_about_starting(first)

    def test_a_user_running_in_another_users_session_starts_quietly_and_takes_hand_overs(self):
        # As a compositor that refuses to run as root leaves it: the programs
        # run as another user, with the session's runtime folder, root's own.
        if os.geteuid() != 0 or not all(shutil.which(tool) for tool in ("runuser", "xhost")):
            self.skipTest("needs root, runuser and xhost to run as another user")
        self.desktop.tool("xhost", "+si:localuser:nobody")
        os.chmod(self.scratch, 0o711)
        shutil.chown(self.home, "nobody")
        as_nobody = ("-u", "nobody", "-p", "--", self.binary)
        first = self.launch(binary="runuser", args=as_nobody)
        mark = self.events.mark()
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, since=mark, what="the first pet"))
        self.assert_quiet_about_starting(first)

        second = self.second_launch_of("runuser", *as_nobody)
        self.assertEqual(second.wait_for_exit(15), 0)
        self.assertIn("[Pippaloo] Already running: the pet opens there", second.stdout.lines())

    def test_sigterm_saves_and_ends_with_status_0(self):
        program = self.launch()
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))
        self.assertIsNone(program.pet_stats("mochi"), "nothing saved yet")
        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait_for_exit(10), 0)
        self.assertIsNotNone(program.pet_stats("mochi"), "the stats were saved on the way out")
