#!/usr/bin/env python3
"""Soak: five pets under openbox on a private Xvfb for a while (20 minutes
unless told), with an xlogo going fullscreen and back every ~20 s. Checks,
and reports, that no pet ever hid outside fullscreen, vanished, froze
(neither moved nor changed its picture through a whole period in sight), or
came back from fullscreen anywhere but where it was hidden.

    bench/soak_fullscreen.py build/pippaloo [--minutes 20] [--display :86]

Not part of the suite: it takes as long as it is told to."""

import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
from datetime import date
from pathlib import Path

PETS = ["mochi", "black_cat", "tiger_cat", "brown_cow", "blue_jay"]
PET_SIDES = {96, 64}
PERIOD_SECONDS = 20.0
# After a switch, the program gets this long to hide or show its pets.
GRACE_SECONDS = 2.0
SAMPLE_SECONDS = 0.5
# Pixels a pet may cover between showing again and the first look at it.
COME_BACK_SLACK = 60


def tool(env, *args, check=True):
    result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=20)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def geometry(env, window_id):
    """(viewable, x, y, width, height), or None when the window is gone."""
    info = tool(env, "xwininfo", "-id", str(window_id), check=False)
    if "Absolute upper-left X" not in info:
        return None
    value = lambda label: int(info.split(label)[1].split()[0])
    return ("IsViewable" in info, value("Absolute upper-left X:"), value("Absolute upper-left Y:"),
            value("Width:"), value("Height:"))


def picture(env, x, y, width, height):
    return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8",
                           "rgb:-"], env=env, capture_output=True, timeout=20).stdout


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise RuntimeError(f"timed out waiting for {what}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--minutes", type=float, default=20.0)
    parser.add_argument("--display", default=":86")
    options = parser.parse_args()

    home = tempfile.TemporaryDirectory(prefix="pippaloo-soak-")
    data = Path(home.name) / ".pippaloo"
    data.mkdir()
    (data / "progression.json").write_text(json.dumps({"global": {
        "xp": 4200, "level": 12, "coins": 500, "unlocked_items": ["BlueBall-Sheet.png"], "unlocked_pets": PETS,
        "last_daily_bonus": date.today().isoformat(), "total_playtime": 0}}))
    env = dict(os.environ, DISPLAY=options.display, HOME=home.name, PIPPALOO_RANDOM_SEED="7", TZ="UTC-12")
    env.pop("WAYLAND_DISPLAY", None)
    started = []

    def start(*args, **kwargs):
        process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
        started.append(process)
        return process

    # Told to stop, it still ends what it started (the clean-up below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    problems = []
    cycles = 0
    samples = 0
    try:
        start("Xvfb", options.display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp")
        wait_for(lambda: subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0, 15, "Xvfb")
        start("openbox", "--sm-disable")
        wait_for(lambda: "window id" in tool(env, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), 15,
                 "openbox")
        program = start(options.binary, *sum((["--pet", pet] for pet in PETS), []))

        def pet_windows():
            ids = tool(env, "xdotool", "search", "--onlyvisible", "--pid", str(program.pid), check=False).split()
            found = [int(i) for i in ids if (g := geometry(env, i)) and g[3] == g[4] and g[3] in PET_SIDES]
            return found if len(found) == len(PETS) else None
        pets = wait_for(pet_windows, 30, "five pets")
        start("xlogo", "-geometry", "300x200+200+150")
        # xlogo sets no _NET_WM_PID: it is found by its class.
        logo = int(wait_for(lambda: tool(env, "xdotool", "search", "--onlyvisible", "--class", "xlogo",
                                         check=False).split(), 15, "xlogo")[0])

        fullscreen = False
        switched_at = time.monotonic()
        end = switched_at + options.minutes * 60
        hidden_at = {}
        period_start = {}
        while time.monotonic() < end:
            now = time.monotonic()
            if now - switched_at >= PERIOD_SECONDS:
                if not fullscreen:
                    tool(env, "xdotool", "windowactivate", "--sync", str(logo), check=False)
                fullscreen = not fullscreen
                tool(env, "wmctrl", "-i", "-r", str(logo), "-b", ("add" if fullscreen else "remove") + ",fullscreen")
                switched_at = now
                cycles += fullscreen
                if fullscreen:
                    # The period in sight that just ended: every pet moved or animated.
                    for pet, (place, shot) in period_start.items():
                        g = geometry(env, pet)
                        if g and g[0] and (g[1], g[2]) == place and picture(env, *g[1:]) == shot:
                            problems.append(f"cycle {cycles}: pet {pet:#x} froze in sight for a whole period")
                    period_start = {}
                    hidden_at = {}
            settled = now - switched_at >= GRACE_SECONDS
            if program.poll() is not None:
                problems.append(f"the program ended with {program.returncode}")
                break
            for pet in pets:
                g = geometry(env, pet)
                if g is None:
                    problems.append(f"cycle {cycles}: pet {pet:#x} vanished")
                    continue
                viewable, x, y = g[0], g[1], g[2]
                if not fullscreen and viewable and pet in hidden_at:
                    # Its first look back in sight: where it was hidden, but
                    # for the steps a walker or a flier took since it showed.
                    back = hidden_at.pop(pet)
                    if abs(back[0] - x) + abs(back[1] - y) > COME_BACK_SLACK:
                        problems.append(f"cycle {cycles}: pet {pet:#x} came back at {(x, y)}, hid at {back}")
                if not settled:
                    continue
                if fullscreen and viewable:
                    problems.append(f"cycle {cycles}: pet {pet:#x} showed over the fullscreen window")
                elif fullscreen:
                    if hidden_at.setdefault(pet, (x, y)) != (x, y):
                        problems.append(f"cycle {cycles}: pet {pet:#x} moved while hidden")
                elif not viewable:
                    problems.append(f"cycle {cycles}: pet {pet:#x} hid outside fullscreen")
                else:
                    period_start.setdefault(pet, ((x, y), picture(env, *g[1:])))
            samples += 1
            time.sleep(SAMPLE_SECONDS)
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        home.cleanup()

    print(f"{cycles} fullscreen cycles, {samples} samples of {len(PETS)} pets, {len(problems)} problems")
    for problem in problems[:50]:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
