"""Pets on native Wayland windows under GNOME Shell, headless, with a
weston-terminal as the user's window. With the program's extension running
since the login, a black cat lands on the window's top edge, shrugs off a
stranger's pushes, rides along when it moves and falls when it closes, and
a bird perches on a top corner.
Without it, the program installs it for the next login, says so once, and
the pets keep to the ground until the shell is started again."""

import os
import subprocess
import unittest
from pathlib import Path

from fixture import CAT_SIZE, GROUND_LINE, PetScenario, progression_record
from polling import holds_for
from shell_sessions import GnomeNativeWindow, GnomeSession, missing_tools, send_hostile_pushes

EXTENSION_UUID = "pippaloo-windows@pippaloo.github.io"
PROGRAM_NAME = "io.github.pippaloo.Windows"
# The extension pushes every change at once: a pet that follows within this
# time was told by the push, not by a scan of its own.
REACTION_SECONDS = 2.0
# A pet starts with its bottom at 980 and its left at 1774, above the
# ground line (1030): a window whose top lies between them catches it.
CATCHING_TOP = 1005
RANDOM_SEED = "7"
BIRDS = 3
PERCH_TIMEOUT = 60.0
LOG_IN_AGAIN = "GNOME Shell starts Pippaloo's window list at your next login"


def shell_major_version():
    output = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True, timeout=10).stdout
    return int(output.split()[-1].split(".")[0])


@unittest.skipIf(missing_tools("gnome-shell", "weston-terminal", "dbus-run-session", "gdbus", "gsettings", "xhost"),
                 "GNOME Shell or weston-terminal is not installed (scripts/setup installs them)")
class GnomeScenario(PetScenario):
    # Whether the shell reads the program's extension at its start, as after
    # a login with it installed.
    extension_at_login = True

    def shipped_extension(self):
        style = "imports" if shell_major_version() < 45 else "module"
        return Path(self.binary).resolve().parent / "gnome-shell" / style / EXTENSION_UUID

    def start_x_server(self):
        self.session = GnomeSession(extensions=[self.shipped_extension()] if self.extension_at_login else [])
        return self.session

    def setUp(self):
        super().setUp()
        # The program is the session user's: its home is the shell's, where
        # the user's extensions and settings are.
        self.home = self.session.home
        self.prepare("progression.json", progression_record(level=12, coins=5000,
                                                            unlocked_pets=["mochi", "black_cat", "crow"]))

    def describe(self):
        return f"{super().describe()}\n{self.session.describe()}"

    def launch_in_session(self, *pets, extra_env=None):
        return self.launch(args=[argument for pet in pets for argument in ("--pet", pet)],
                           extra_env={**self.session.program_env(), "PIPPALOO_RANDOM_SEED": RANDOM_SEED,
                                      **(extra_env or {})})

    def open_native_window(self):
        window = GnomeNativeWindow(self.session)
        self.addCleanup(window.close)
        return window


class GnomeWindows(GnomeScenario):
    def test_a_cat_lands_on_a_native_window_rides_along_and_falls_when_it_closes(self):
        user_window = self.open_native_window()
        x, top, _, _ = user_window.move(1500, CATCHING_TOP)
        program = self.launch_in_session("black_cat")
        cat = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the cat"),
                                "the cat to land on the native window's top edge", bottom=CATCHING_TOP)
        self.assertEqual(self.session.extension_state(EXTENSION_UUID), 1.0, "the extension runs in the shell")
        self.assertTrue(holds_for(lambda: self.window(cat.id).bottom == CATCHING_TOP, 1.0),
                        "the cat did not stay on the window")

        # Only the shell is listened to: a stranger who finds the program by
        # the name the extension watches moves nothing. (Quickly: the cat
        # may walk off the window's end if given the time.)
        send_hostile_pushes(self.session.session_env(), names=[PROGRAM_NAME])
        self.assertTrue(holds_for(lambda: self.window(cat.id) and self.window(cat.id).bottom == CATCHING_TOP,
                                  1.0), "a hostile push moved the cat")

        for new_top in (700, 850):
            user_window.move(x, new_top)
            self.wait(lambda: (now := self.window(cat.id)) and now.bottom == new_top,
                      f"the cat to ride along to {new_top}", REACTION_SECONDS)
        self.session.screenshot(os.environ.get("PIPPALOO_GNOME_SCREENSHOT", str(self.scratch / "gnome.png")))

        user_window.close()
        self.wait(lambda: (now := self.window(cat.id)) and now.bottom > new_top,
                  "the cat to fall when the window closes", REACTION_SECONDS)
        self.wait_resting(cat.id, "the cat back on the ground", bottom=GROUND_LINE)
        self.assertNotIn(LOG_IN_AGAIN, "\n".join(program.stdout.lines()), "nothing to tell a user whose shell runs it")
        self.assertTrue(program.running(), program.describe())

    def test_a_bird_perches_on_a_native_windows_top_corner(self):
        self.prepare("preferences.json", {"activity_frequency": 10})
        # No taller than 200 pixels, so its only perches are its top corners.
        x, y, width, height = self.open_native_window().move(1560, 700, size=(240, 160))
        self.assertLessEqual(height, 200, "the terminal took about the height asked for")
        self.launch_in_session(*(["crow"] * BIRDS))
        self.wait_for_a_bird_on_a_top_corner(x, y, width, BIRDS, PERCH_TIMEOUT)


class GnomeFirstRun(GnomeScenario):
    extension_at_login = False

    def test_the_extension_is_installed_for_the_next_login_and_the_user_told_once(self):
        user_window = self.open_native_window()
        user_window.move(1500, CATCHING_TOP)
        program = self.launch_in_session("black_cat")
        program.wait_for_line(f"[Pippaloo] {LOG_IN_AGAIN}: log out and in again once, and the pets will climb "
                              "your windows. Until then they stay on the ground.", REACTION_SECONDS * 5)
        # Ground only meanwhile: the X server's list (which knows no native
        # window) is not what the pets stand on.
        cat = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the cat"),
                                "the cat to fall past the native window to the ground")
        installed = self.session.extensions_folder / EXTENSION_UUID
        for name in ("metadata.json", "extension.js"):
            self.assertEqual((installed / name).read_bytes(), (self.shipped_extension() / name).read_bytes(), name)
        self.assertIn(EXTENSION_UUID, self.session.enabled_extensions(), "enabled for the next login")
        self.assertIsNone(self.session.extension_state(EXTENSION_UUID), "the running shell has not read it")
        self.assertTrue(holds_for(lambda: self.window(cat.id).bottom == GROUND_LINE, 1.0))
        told = [line for line in program.stdout.lines() if LOG_IN_AGAIN in line]
        self.assertEqual(len(told), 1, program.describe())


if __name__ == "__main__":
    unittest.main()
