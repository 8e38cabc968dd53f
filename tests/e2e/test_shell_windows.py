"""Pets on native Wayland windows under a desktop shell that hands the
program its window list: KWin, headless, with a weston-terminal as the
user's window. A black cat lands on the window's top edge, rides along when
it moves and falls when it closes; a hostile message on the bus moves
nothing."""

import unittest

from fixture import CAT_SIZE, GROUND_LINE, PetScenario, progression_record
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


@unittest.skipIf(missing_tools("kwin_wayland", "weston-terminal", "dbus-run-session", "gdbus"),
                 "KWin or weston-terminal is not installed (scripts/setup installs them)")
class KWinWindows(PetScenario):
    def start_x_server(self):
        self.session = KWinSession()
        return self.session

    def setUp(self):
        super().setUp()
        self.prepare("progression.json", progression_record(level=12, coins=5000,
                                                            unlocked_pets=["mochi", "black_cat", "crow"]))

    def describe(self):
        return f"{super().describe()}\n{self.session.describe()}"

    def launch_in_session(self, *pets):
        return self.launch(args=[argument for pet in pets for argument in ("--pet", pet)],
                           extra_env={**self.session.program_env(), "PIPPALOO_RANDOM_SEED": RANDOM_SEED})

    def open_native_window(self):
        window = NativeWindow(self.session)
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
