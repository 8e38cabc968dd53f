#!/usr/bin/env python3
"""Whole-program checks: runs the built pippaloo on private X servers and
plays with it as a user would.

    run_e2e.py PATH_TO_PIPPALOO [--build-dir DIR [--cmake CMAKE]] [-k PATTERN ...]

With --build-dir, the installed program is checked too: the build is
installed into a scratch prefix with `cmake --install`.

Exits 0 when every scenario passed, 1 when one failed, and 77 (reported as
skipped) when the X tools the checks need are not installed."""

import argparse
import os
import shutil
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import end_every_process  # noqa: E402
from fixture import PetScenario  # noqa: E402

SCENARIO_MODULES = ["test_pet_window", "test_menu", "test_tray", "test_broken_files", "test_install",
                    "test_command_line", "test_one_program", "test_screens", "test_start_at_login",
                    "test_desktop_manners", "test_window_surfaces", "test_high_dpi", "test_sway_surfaces",
                    "test_shell_windows", "test_gnome_windows", "test_debug_overlay", "test_info_card",
                    "test_pet_owner", "test_away", "test_fullscreen", "test_meetings"]
REQUIRED_TOOLS = ["Xvfb", "xdotool", "xwininfo", "xprop", "xev", "stdbuf", "trayer", "openbox", "xcompmgr",
                  "xlogo", "import", "display", "xsetroot", "convert", "identify"]
SKIPPED = 77


def stop_on_signal(signum, _frame):
    # Clean-ups do not run when the runner is told to stop: end what it
    # started, so no X server, tray or pet outlives it.
    end_every_process()
    os._exit(128 + signum)


def scenario_id(test):
    """The scenario a result belongs to; a subtest's result names its parent."""
    return getattr(test, "test_case", test).id()


def main(argv):
    parser = argparse.ArgumentParser(description="Whole-program checks of pippaloo on Xvfb.")
    parser.add_argument("binary", help="the pippaloo program to check")
    parser.add_argument("--build-dir", help="a build folder to install into a scratch prefix and check")
    parser.add_argument("--cmake", default="cmake", help="the cmake program that installs it")
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="run only the scenarios whose names contain this text")
    arguments = parser.parse_args(argv[1:])
    if not os.access(arguments.binary, os.X_OK):
        parser.error(f"{arguments.binary} is not an executable program")
    missing = [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (scripts/setup installs them)")
        return SKIPPED
    for stop_signal in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(stop_signal, stop_on_signal)
    PetScenario.binary = os.path.abspath(arguments.binary)
    PetScenario.build_dir = arguments.build_dir
    PetScenario.cmake = arguments.cmake

    loader = unittest.TestLoader()
    if arguments.patterns:
        loader.testNamePatterns = [f"*{pattern}*" for pattern in arguments.patterns]
    suite = loader.loadTestsFromNames(SCENARIO_MODULES)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    # A scenario with failing subtests is one failed scenario, however many
    # of its subtests failed: count scenarios, not failure reports.
    failed_ids = {scenario_id(test) for test, _ in result.failures + result.errors}
    failed_ids |= {scenario_id(test) for test in result.unexpectedSuccesses}
    skipped_ids = {scenario_id(test) for test, _ in result.skipped} - failed_ids
    failed = len(failed_ids)
    passed = result.testsRun - failed - len(skipped_ids)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
