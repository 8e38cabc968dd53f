#!/usr/bin/env python3
"""Runs a command on a private X server with openbox as its window manager.

    run_on_openbox.py [--xlogos N] COMMAND [ARGUMENT ...]

Starts Xvfb on a display it picks itself, openbox on it, and with --xlogos
that many xlogo windows laid out in a grid; runs COMMAND with DISPLAY set
and exits with its status. Exits 77 (skipped) when Xvfb or openbox is not
installed."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktop import XServer, end_every_process, start_process  # noqa: E402
from polling import wait_until  # noqa: E402

SKIPPED = 77
STARTUP_TIMEOUT = 15.0
LOGO_SIZE = (160, 120)
LOGO_STEP = (170, 150)
COLUMNS = 10


def root_property(env, name):
    result = subprocess.run(["xprop", "-root", name], env=env, capture_output=True, text=True, timeout=10)
    return result.stdout if result.returncode == 0 else ""


def client_count(env):
    listing = root_property(env, "_NET_CLIENT_LIST")
    return listing.count("0x") if "window id" in listing else 0


def start_logos(count, env):
    for i in range(count):
        x = 10 + (i % COLUMNS) * LOGO_STEP[0]
        y = 10 + (i // COLUMNS) * LOGO_STEP[1]
        geometry = f"{LOGO_SIZE[0]}x{LOGO_SIZE[1]}+{x}+{y}"
        start_process(["xlogo", "-title", f"logo {i}", "-geometry", geometry], env=env,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Each window waits its turn with the window manager; a busy machine is slow.
    wait_until(lambda: client_count(env) >= count, STARTUP_TIMEOUT + count, f"{count} xlogo windows")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--xlogos", type=int, default=0, help="xlogo windows to open first")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    needed = ["Xvfb", "openbox", "xprop"] + (["xlogo"] if options.xlogos else [])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (scripts/setup installs them)")
        return SKIPPED

    server = XServer()
    runtime = tempfile.TemporaryDirectory()
    try:
        # Qt wants a private runtime folder and complains without one.
        env = dict(os.environ, DISPLAY=server.display, XDG_RUNTIME_DIR=runtime.name)
        start_process(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "window id" in root_property(env, "_NET_SUPPORTING_WM_CHECK"), STARTUP_TIMEOUT,
                   "openbox to manage the screen")
        start_logos(options.xlogos, env)
        return subprocess.run(options.command, env=env).returncode
    finally:
        end_every_process()
        runtime.cleanup()


if __name__ == "__main__":
    sys.exit(main())
