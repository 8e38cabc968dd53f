"""Wayland desktops run headless for a scenario: KWin or GNOME Shell with
its own XWayland, inside a session bus of its own, and a native Wayland
window on it (weston-terminal) that the scenario places through a KWin
script or the shell's Eval.
The pets' program joins the session as a program of the user would."""

import getpass
import itertools
import json
import os
import re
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


class WestonTerminal:
    """weston-terminal, a Wayland client of the session: started in its
    environment and waited for until the session shows it. A shell's own
    kind says how its frame is read and moved (read_frame, move)."""

    def __init__(self, session, env, options=()):
        self.session = session
        self.process = start_process(["weston-terminal", "--shell=/bin/cat", *options], env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.frame = None
        try:
            self.frame = wait_until(self.read_frame, STARTUP_TIMEOUT, "weston-terminal to show", session.describe)
        except BaseException:
            self.close()
            raise

    def close(self):
        end_process(self.process)


class NativeWindow(WestonTerminal):
    """A weston-terminal placed and read through scenario scripts that KWin
    runs (it prints what they find to its output, which the scenario reads)."""

    def __init__(self, session, font_size=None):
        """font_size sets its size: 80 columns by 24 rows of it."""
        super().__init__(session, session.native_env(), [f"--font-size={font_size}"] if font_size else [])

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


# A scenario's own extension, in the GNOME Shell it starts only: it lets the
# scenario drive the shell through org.gnome.Shell.Eval (which only unsafe
# mode answers) and leaves the overview the shell starts in.
SCENARIO_EXTENSION_UUID = "scenario@pippaloo.test"
SCENARIO_EXTENSION = {
    "metadata.json": json.dumps({"uuid": SCENARIO_EXTENSION_UUID, "name": "scenario",
                                 "description": "Lets a test drive the shell", "shell-version": ["43", "44"]}),
    "extension.js": """const Main = imports.ui.main;
function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
            Main.layoutManager.connect("startup-complete", () => Main.overview.hide());
            Main.overview.hide();
        },
        disable() {},
    };
}
""",
}

# Run inside the session bus: a system bus of the session's own where the
# machine runs none (the shell asks it for logind and accounts), the
# extensions enabled before the shell reads them, then the shell.
GNOME_SESSION_SCRIPT = """#!/bin/sh
if [ -n "$PIPPALOO_SYSTEM_BUS" ]; then
    dbus-daemon --session --nofork --address="unix:path=$PIPPALOO_SYSTEM_BUS" &
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$PIPPALOO_SYSTEM_BUS"
fi
gsettings set org.gnome.shell enabled-extensions "$PIPPALOO_ENABLED_EXTENSIONS" || exit 1
env > "$PIPPALOO_SESSION_ENV.part" && mv "$PIPPALOO_SESSION_ENV.part" "$PIPPALOO_SESSION_ENV"
exec gnome-shell --headless --wayland --wayland-display=wayland-pippaloo --virtual-monitor {width}x{height}
"""


def gvariant_strings(items):
    return "[" + ", ".join(f"'{item}'" for item in items) + "]" if items else "@as []"


class GnomeSession:
    """gnome-shell --headless --wayland with a virtual monitor and XWayland,
    in a session bus and home folder of its own. The extensions named are
    installed in that home's extensions folder and enabled before the shell
    starts, as at a login; the scenario's own extension always is."""

    def __init__(self, extensions=(), width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self._scratch = tempfile.TemporaryDirectory(prefix="pippaloo-gnome-")
        scratch = Path(self._scratch.name)
        self.home = scratch / "home"
        self.extensions_folder = self.home / ".local" / "share" / "gnome-shell" / "extensions"
        scenario = self.extensions_folder / SCENARIO_EXTENSION_UUID
        scenario.mkdir(parents=True)
        for name, text in SCENARIO_EXTENSION.items():
            (scenario / name).write_text(text)
        for folder in extensions:
            shutil.copytree(folder, self.extensions_folder / Path(folder).name)
        self.runtime = scratch / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.wayland_display = "wayland-pippaloo"
        script = scratch / "gnome-session"
        script.write_text(GNOME_SESSION_SCRIPT.format(width=width, height=height))
        script.chmod(0o755)
        environment_file = scratch / "session.env"
        self.log_path = scratch / "gnome-shell.log"
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM",
                               "XAUTHORITY", "DBUS_SYSTEM_BUS_ADDRESS")}
        env.update(XDG_RUNTIME_DIR=str(self.runtime), HOME=str(self.home), PIPPALOO_SESSION_ENV=str(environment_file),
                   PIPPALOO_ENABLED_EXTENSIONS=gvariant_strings(
                       [SCENARIO_EXTENSION_UUID, *(Path(folder).name for folder in extensions)]))
        env.pop("XDG_DATA_HOME", None)
        env.pop("XDG_CONFIG_HOME", None)
        if not Path("/run/dbus/system_bus_socket").exists():
            env["PIPPALOO_SYSTEM_BUS"] = str(scratch / "system_bus")
        with open(self.log_path, "w") as log:
            self.process = start_process(["dbus-run-session", "--", str(script)], env=env, cwd=str(scratch),
                                         stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                         start_new_session=True)
        try:
            wait_until(environment_file.exists, SESSION_TIMEOUT, "the session bus to start", self.describe)
            self.bus = read_environment(environment_file)["DBUS_SESSION_BUS_ADDRESS"]
            # The scenario's extension opens Eval once the shell has started.
            wait_until(lambda: self.eval_or_none("Main.layoutManager._startingUp === false && "
                                                 "!Main.overview.visible") is True,
                       SESSION_TIMEOUT, "GNOME Shell to start and leave the overview", self.describe)
            self.display = self.eval("GLib.getenv('DISPLAY')")
            # The X server wants mutter's cookie; the scenario's programs run as
            # this same user, which it may let in by name instead.
            xauthority = self.eval("GLib.getenv('XAUTHORITY')")
            subprocess.run(["xhost", f"+si:localuser:{getpass.getuser()}"], check=True, capture_output=True,
                           env=dict(os.environ, DISPLAY=self.display, XAUTHORITY=xauthority), timeout=STARTUP_TIMEOUT)
        except BaseException:
            self.stop()
            raise

    def session_env(self):
        return dict(os.environ, XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DISPLAY=self.wayland_display,
                    DBUS_SESSION_BUS_ADDRESS=self.bus, HOME=str(self.home))

    def program_env(self):
        """What a program of the user's GNOME session finds set."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.bus, "WAYLAND_DISPLAY": self.wayland_display,
                "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "wayland"}

    def gdbus(self, *args):
        result = subprocess.run(["gdbus", "call", "--session", *args], env=self.session_env(), capture_output=True,
                                text=True, timeout=STARTUP_TIMEOUT)
        if result.returncode != 0:
            raise RuntimeError(f"gdbus {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def eval_or_none(self, expression):
        """The value of a JavaScript expression evaluated in the shell (which
        hands it back as JSON), or None while the shell does not answer."""
        try:
            reply = self.gdbus("--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell", "--method",
                               "org.gnome.Shell.Eval", expression)
        except (RuntimeError, subprocess.TimeoutExpired):
            return None
        match = re.fullmatch(r"\((true|false), '(.*)'\)", reply, re.S)
        if not match or match.group(1) != "true":
            return None
        return json.loads(match.group(2).encode().decode("unicode_escape"))

    def eval(self, expression):
        value = self.eval_or_none(expression)
        if value is None:
            raise RuntimeError(f"GNOME Shell did not evaluate {expression!r}\n{self.describe()}")
        return value

    def extension_state(self, uuid):
        """GetExtensionInfo's state (1 is running), None where the shell does not know it."""
        reply = self.gdbus("--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell", "--method",
                           "org.gnome.Shell.Extensions.GetExtensionInfo", uuid)
        match = re.search(r"'state': <([0-9.]+)>", reply)
        return float(match.group(1)) if match else None

    def enabled_extensions(self):
        result = subprocess.run(["gsettings", "get", "org.gnome.shell", "enabled-extensions"],
                                env=self.session_env(), capture_output=True, text=True, timeout=STARTUP_TIMEOUT)
        return re.findall(r"'([^']*)'", result.stdout)

    def screenshot(self, path):
        """The shell's own picture of its screen: it hands it only to a caller
        that owns the screenshot tool's name."""
        script = ("import sys\nfrom gi.repository import Gio, GLib\n"
                  "bus = Gio.bus_get_sync(Gio.BusType.SESSION)\n"
                  "bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',"
                  " 'RequestName', GLib.Variant('(su)', ('org.gnome.Screenshot', 4)), None, 0, -1)\n"
                  "bus.call_sync('org.gnome.Shell.Screenshot', '/org/gnome/Shell/Screenshot',"
                  " 'org.gnome.Shell.Screenshot', 'Screenshot', GLib.Variant('(bbs)', (False, False, sys.argv[1])),"
                  " None, 0, 10000)\n")
        # Debian's own Python, which has the GObject bindings.
        subprocess.run(["/usr/bin/python3", "-c", script, str(path)], env=self.session_env(), check=True,
                       capture_output=True, timeout=STARTUP_TIMEOUT)

    def log(self):
        return self.log_path.read_text(encoding="utf-8", errors="replace")

    def describe(self):
        return "GNOME Shell's output:\n" + "\n".join(f"  : {line}" for line in self.log().splitlines()[-20:])

    def stop(self):
        stop_process_group(self.process)
        self._scratch.cleanup()


class GnomeNativeWindow(WestonTerminal):
    """A weston-terminal of the GNOME session, placed and read through the
    shell's Eval."""

    def __init__(self, session):
        super().__init__(session, session.session_env())

    def _window(self):
        return (f"global.get_window_actors().map((actor) => actor.get_meta_window())"
                f".find((window) => window && window.get_pid() === {self.process.pid})")

    def read_frame(self):
        """The frame a person sees, (x, y, width, height), or None while the
        window does not show."""
        frame = self.session.eval_or_none(
            f"(() => {{ const w = {self._window()}; if (!w || !w.showing_on_its_workspace()) return false;"
            " const r = w.get_frame_rect(); return r.width > 0 && [r.x, r.y, r.width, r.height]; })()")
        return tuple(frame) if frame else None

    def move(self, x, y, size=None):
        """Moves the window (and resizes it towards size: the terminal keeps
        to whole character cells) and gives its frame once it has landed."""
        if size:
            action = f"move_resize_frame(true, {x}, {y}, {size[0]}, {size[1]})"
        else:
            action = f"move_frame(true, {x}, {y})"
        request = f"(() => {{ {self._window()}.{action}; return true; }})()"

        # Mutter places a new window once its first frame is drawn, over a
        # move asked for before: the move is asked for again until it holds.
        def landed():
            frame = self.read_frame()
            resized = not size or (frame and frame[2:] != self.frame[2:])
            if frame and frame[:2] == (x, y) and resized:
                return frame
            self.session.eval(request)
            return None
        self.frame = wait_until(landed, STARTUP_TIMEOUT, f"the window to move to {(x, y)}", self.session.describe)
        return self.frame


def send_hostile_pushes(env, names=None):
    """Calls the program's window list object from a stranger on the bus:
    an empty list, a text nested too deep, and one that is no JSON. Sent to
    the names given, else to every name the bus has (the program's among
    them)."""
    if names is None:
        listed = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                 "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ListNames"],
                                env=env, capture_output=True, text=True, timeout=10).stdout
        names = [word.strip("',[]()") for word in listed.split() if word.strip("',[]()").startswith(":")]
    empty = '{"windows": []}'
    for name in names:
        for payload in (empty, '{"windows": [' * 5000, "\x01garbage"):
            # The program sends no reply to a push, and some of the session's
            # programs answer no calls at all: gdbus gives up on a reply soon.
            subprocess.run(["gdbus", "call", "--session", "--timeout", "1", "--dest", name, "--object-path",
                            "/io/github/pippaloo/Windows", "--method", "io.github.pippaloo.Windows.Update",
                            payload], env=env, capture_output=True, timeout=10)
