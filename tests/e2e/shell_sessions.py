"""Wayland desktops run headless for a scenario: KWin with its own XWayland,
inside a session bus of its own, and a native Wayland window on it
(weston-terminal) that the scenario places through a KWin script of its own.
The pets' program joins the session as a program of the user would."""

import itertools
import os
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from desktop import SCREEN_HEIGHT, SCREEN_WIDTH, STARTUP_TIMEOUT, end_process, start_process
from polling import wait_until
from wayland_pointer import KWinFakePointer

# A session bus, a compositor and XWayland come up in a few seconds here;
# the machine may be busy with other builds.
SESSION_TIMEOUT = 60.0
_scripts = itertools.count()

# Started by the compositor once XWayland is up, so it sees the session as a
# program of the user would: it writes down its environment and waits. KWin
# passes a program no arguments: the file is named in the environment.
ENVIRONMENT_DUMP = """#!/bin/sh
env > "$PIPPALOO_SESSION_ENV.part" && mv "$PIPPALOO_SESSION_ENV.part" "$PIPPALOO_SESSION_ENV"
exec sleep 86400
"""


def missing_tools(*tools):
    return [tool for tool in tools if shutil.which(tool) is None]


def read_environment(path):
    variables = {}
    for line in Path(path).read_text(encoding="utf-8", errors="replace").splitlines():
        name, _, value = line.partition("=")
        variables[name] = value
    return variables


def stop_process_group(process, grace=5.0):
    """Ends a session: the bus, the compositor and everything it started
    share the process group the session was started in."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=grace)
        except ProcessLookupError:
            pass
    end_process(process)


class KWinSession:
    """kwin_wayland --virtual with XWayland. The installed program carries a
    file capability that a container may refuse to run; a plain copy of it,
    still named kwin_wayland (KWin reads its own name), runs."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self._scratch = tempfile.TemporaryDirectory(prefix="pippaloo-kwin-")
        scratch = Path(self._scratch.name)
        kwin = scratch / "bin" / "kwin_wayland"
        kwin.parent.mkdir()
        shutil.copyfile(shutil.which("kwin_wayland"), kwin)
        kwin.chmod(0o755)
        self.runtime = scratch / "runtime"
        self.runtime.mkdir(mode=0o700)
        dump = scratch / "dump-environment"
        dump.write_text(ENVIRONMENT_DUMP)
        dump.chmod(0o755)
        environment_file = scratch / "session.env"
        self.log_path = scratch / "kwin.log"
        self._scripts_folder = scratch
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM")}
        # Fake input, for a pointer of the scenario's own, is offered only to
        # the programs KWin trusts, unless told to trust every one.
        env.update(XDG_RUNTIME_DIR=str(self.runtime), HOME=str(scratch), KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
                   KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", PIPPALOO_SESSION_ENV=str(environment_file))
        with open(self.log_path, "w") as log:
            self.process = start_process(
                ["dbus-run-session", "--", str(kwin), "--virtual", "--xwayland", "--width", str(width),
                 "--height", str(height), "--socket", "wayland-pippaloo", str(dump)],
                env=env, cwd=str(scratch), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)
        try:
            wait_until(environment_file.exists, SESSION_TIMEOUT, "KWin and XWayland to start", self.describe)
        except BaseException:
            self.stop()
            raise
        session = read_environment(environment_file)
        self.display = session["DISPLAY"]
        self.bus = session["DBUS_SESSION_BUS_ADDRESS"]
        self.wayland_display = session["WAYLAND_DISPLAY"]
        self._pointer = None

    def program_env(self):
        """What a program of the user's Plasma session finds set."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.bus, "WAYLAND_DISPLAY": self.wayland_display,
                "XDG_CURRENT_DESKTOP": "KDE", "XDG_SESSION_TYPE": "wayland"}

    def native_env(self):
        return dict(os.environ, XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DISPLAY=self.wayland_display,
                    DBUS_SESSION_BUS_ADDRESS=self.bus)

    def log(self):
        return self.log_path.read_text(encoding="utf-8", errors="replace")

    def describe(self):
        return "KWin's output:\n" + "\n".join(f"  : {line}" for line in self.log().splitlines()[-20:])

    def call(self, path, method, *args):
        """A method of KWin's on the session bus, through gdbus."""
        result = subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", path,
                                 "--method", method, *args], env=self.native_env(), capture_output=True,
                                text=True, timeout=STARTUP_TIMEOUT)
        if result.returncode != 0:
            raise RuntimeError(f"{method} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def script_loaded(self, name):
        return self.call("/Scripting", "org.kde.kwin.Scripting.isScriptLoaded", name) == "(true,)"

    def run_script(self, body):
        """Runs a KWin script of the scenario's own once, and takes it out."""
        name = f"pippaloo-scenario-{next(_scripts)}"
        path = self._scripts_folder / f"{name}.js"
        path.write_text(body)
        self.call("/Scripting", "org.kde.kwin.Scripting.loadScript", str(path), name)
        try:
            self.call("/Scripting", "org.kde.kwin.Scripting.start")
        finally:
            self.call("/Scripting", "org.kde.kwin.Scripting.unloadScript", name)

    def pointer(self):
        """Our own pointer on KWin's seat: XWayland's follows it only over X windows."""
        if self._pointer is None:
            self._pointer = KWinFakePointer(str(self.runtime / self.wayland_display))
        return self._pointer

    def stop(self):
        if getattr(self, "_pointer", None) is not None:
            self._pointer.close()
        stop_process_group(self.process)
        self._scratch.cleanup()


class NativeWindow:
    """weston-terminal, a Wayland client of the session's own, placed and
    read through scenario scripts that KWin runs (it prints what they find to
    its output, which the scenario reads)."""

    def __init__(self, session, font_size=None):
        """font_size sets its size: 80 columns by 24 rows of it."""
        self.session = session
        size = [f"--font-size={font_size}"] if font_size else []
        self.process = start_process(["weston-terminal", "--shell=/bin/cat", *size], env=session.native_env(),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.frame = None
        try:
            self.frame = wait_until(self.read_frame, STARTUP_TIMEOUT, "weston-terminal to show", session.describe)
        except BaseException:
            self.close()
            raise

    def _report(self, action):
        """Runs action on the window (as `window`) in KWin and gives its frame
        afterwards as (x, y, width, height), or None when it is not there."""
        tag = f"pippaloo-frame-{next(_scripts)}"
        self.session.run_script(f"""
const windows = typeof workspace.windowList === "function" ? workspace.windowList() : workspace.clientList();
windows.filter((window) => window.pid === {self.process.pid}).forEach((window) => {{
    {action}
    const frame = window.frameGeometry;
    print("{tag} " + [frame.x, frame.y, frame.width, frame.height].join(" "));
}});
print("{tag} end");
""")
        ended = lambda: any(line.endswith(f"{tag} end") for line in self.session.log().splitlines())
        wait_until(ended, STARTUP_TIMEOUT, f"KWin to run the script {tag}", self.session.describe)
        lines = [line for line in self.session.log().splitlines() if tag in line]
        frames = [tuple(int(float(number)) for number in line.split(tag)[1].split()) for line in lines
                  if not line.endswith(" end")]
        return frames[0] if frames else None

    def read_frame(self):
        return self._report("")

    def move(self, x, y):
        """Moves the window (a resize would wait for the terminal to agree)
        and gives its frame after the move."""
        self.frame = self._report(f"const wanted = window.frameGeometry; wanted.x = {x}; wanted.y = {y}; "
                                  "window.frameGeometry = wanted;")
        return self.frame

    def close(self):
        end_process(self.process)
