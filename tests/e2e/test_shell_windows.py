"""Pets on native Wayland windows under a desktop shell that hands the
program its window list: KWin, headless, with a weston-terminal as the
user's window. A black cat lands on the window's top edge, rides along when
it moves and falls when it closes; a hostile message on the bus moves
nothing; a bird perches on the window's corner; a pet turns to the pointer
over the native window, where only the shell knows it."""

import math
import unittest

from fixture import CAT_SIZE, GROUND_LINE, PetScenario, SharedServer, progression_record
from polling import holds_for
from shell_sessions import KWinSession, NativeWindow, missing_tools, send_hostile_pushes

# The shell pushes every change at once: a pet that follows within this
# time was told by the push, not by a scan of its own.
REACTION_SECONDS = 2.0
# A pet starts with its bottom at 980 and its left at 1774 (a bird's at
# 1806), above the ground line (1030): a window whose top lies between them
# catches it as it falls. The shell's list arrives within the first ticks;
# the fall to this line takes about ten.
CATCHING_TOP = 1005
# Seeded, so the pets make the same choices on every run.
RANDOM_SEED = "7"
BIRDS = 3
PERCH_TIMEOUT = 60.0
# A pet turns to a pointer that stays this near its middle (the reactions'
# rule), and only while it idles: the check waits for that.
LOOKING_DISTANCE = 150
LOOK_TIMEOUT = 40.0
POINTER_ASIDE = 60
LIT = 90
LEANING_PIXELS = 1.0


@unittest.skipIf(missing_tools("kwin_wayland", "weston-terminal", "dbus-run-session", "gdbus"),
                 "KWin or weston-terminal is not installed (scripts/setup installs them)")
class KWinWindows(PetScenario):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.session = KWinSession()
        cls.addClassCleanup(cls.session.stop)

    def start_x_server(self):
        return SharedServer(self.session)

    def setUp(self):
        super().setUp()
        self.prepare("progression.json", progression_record(level=12, coins=5000,
                                                            unlocked_pets=["mochi", "black_cat", "crow"]))

    def describe(self):
        return f"{super().describe()}\n{self.session.describe()}"

    def launch_in_session(self, *pets):
        return self.launch(args=[argument for pet in pets for argument in ("--pet", pet)],
                           extra_env={**self.session.program_env(), "PIPPALOO_RANDOM_SEED": RANDOM_SEED})

    def open_native_window(self, font_size=None):
        window = NativeWindow(self.session, font_size)
        self.addCleanup(window.close)
        return window

    def test_a_cat_lands_on_a_native_window_rides_along_and_falls_when_it_closes(self):
        user_window = self.open_native_window()
        # Under the start position, so the cat falls onto it.
        x, top, _, _ = user_window.move(1500, CATCHING_TOP)
        self.assertEqual((x, top), (1500, CATCHING_TOP), "KWin moved the window where asked")
        program = self.launch_in_session("black_cat")
        cat = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the cat"),
                                "the cat to land on the native window's top edge", bottom=CATCHING_TOP)
        self.assertTrue(self.session.script_loaded("pippaloo-windows"), "the program's script runs in KWin")
        self.assertTrue(holds_for(lambda: self.window(cat.id).bottom == CATCHING_TOP, 1.0),
                        "the cat did not stay on the window")

        # Untrusted senders on the bus are not listened to, nor is a list
        # that is not one: the cat stays where it stands.
        send_hostile_pushes(self.session.native_env())
        self.assertTrue(holds_for(lambda: self.window(cat.id) and self.window(cat.id).bottom == CATCHING_TOP,
                                  1.0), "a hostile push moved the cat")

        for new_top in (700, 850):
            user_window.move(x, new_top)
            self.wait(lambda: (now := self.window(cat.id)) and now.bottom == new_top,
                      f"the cat to ride along to {new_top}", REACTION_SECONDS)

        user_window.close()
        self.wait(lambda: (now := self.window(cat.id)) and now.bottom > new_top,
                  "the cat to fall when the window closes", REACTION_SECONDS)
        self.wait_resting(cat.id, "the cat back on the ground", bottom=GROUND_LINE)
        self.assertTrue(program.running(), program.describe())

    def test_a_bird_perches_on_a_native_windows_top_corner(self):
        self.prepare("preferences.json", {"activity_frequency": 10})
        # Small, near where the birds start, and no taller than 200 pixels,
        # so its only perches are its top corners, within a flight's reach.
        user_window = self.open_native_window(font_size=3)
        x, top, width, height = user_window.move(1560, 700)
        self.assertLessEqual(height, 200, "the terminal is small enough to have no side perches")
        self.launch_in_session(*(["crow"] * BIRDS))
        self.wait_for_a_bird_on_a_top_corner(x, top, width, BIRDS, PERCH_TIMEOUT)

    def leaning(self, pet):
        """Which way the pet's picture leans, -1 left or 1 right, by the middle
        of its lit pixels (Mochi is pale, its clear pixels read black); 0
        while it is near the middle."""
        lit = [column for row in self.desktop.pixels(0, 0, pet.width, pet.height, window=pet.id)
               for column, colour in enumerate(row) if sum(colour) > LIT]
        offset = sum(lit) / len(lit) - (pet.width - 1) / 2 if lit else 0
        return 0 if abs(offset) < LEANING_PIXELS else int(math.copysign(1, offset))

    def test_a_pet_turns_to_the_pointer_over_a_native_window_that_only_the_shell_sees(self):
        # Rarely busy, so the pet idles on the window, where it looks about.
        self.prepare("preferences.json", {"activity_frequency": 1})
        user_window = self.open_native_window()
        user_window.move(1500, CATCHING_TOP)
        self.launch_in_session("mochi")
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="Mochi"),
                                "Mochi to land on the native window", bottom=CATCHING_TOP)
        pointer = self.session.pointer()
        for side in (-1, 1):
            def turned_to_the_pointer():
                # Beside the pet's middle and below its window, over the
                # terminal: KWin sees the pointer there, XWayland does not.
                now = self.window(pet.id)
                if now is None:
                    return None
                pointer.move_to(now.center[0] + side * POINTER_ASIDE, now.bottom + 20)
                return now if self.leaning(now) == side else None
            now = self.wait(turned_to_the_pointer, f"Mochi to turn to the pointer on its {side:+d} side",
                            LOOK_TIMEOUT)
            x_pointer = self.desktop.pointer()
            self.assertGreater(math.dist(x_pointer, now.center), LOOKING_DISTANCE,
                               f"XWayland's pointer {x_pointer} was near Mochi too: the check proves nothing")
