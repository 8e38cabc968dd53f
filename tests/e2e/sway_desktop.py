"""Headless sway for a scenario: its XWayland display, on which the pets
run as on any X server, native foot windows placed and moved through sway's
IPC, and the screen's pixels through grim. sway refuses to run as root, so
under root it runs as an unprivileged user of its own, and the X server it
starts lets root's programs in."""

import glob
import json
import os
import pwd
import shutil
import subprocess
import tempfile

from desktop import STARTUP_TIMEOUT, TOOL_TIMEOUT, Window, end_process, start_process
from polling import wait_until
from wayland_pointer import PRESSED, RELEASED, VirtualPointer

TOOLS = ("sway", "swaymsg", "foot", "grim", "Xwayland", "xhost")
USER = "pippaloo-e2e"
BACKGROUND = (48, 80, 112)
FOOT_APP_ID = "pippaloo-e2e"
SCREEN_SIZE = (1920, 1080)


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def _desktop_user():
    """The (uid, gid) sway and its clients run as: ourselves, unless root."""
    if os.geteuid() != 0:
        return None
    try:
        entry = pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", USER],
                       check=True, capture_output=True, timeout=TOOL_TIMEOUT)
        entry = pwd.getpwnam(USER)
    return entry.pw_uid, entry.pw_gid


class SwaySession:
    def __init__(self, scale=1):
        self.user = _desktop_user()
        self._pointer = None
        self.runtime = tempfile.mkdtemp(prefix="pippaloo-sway-")
        if self.user:
            os.chown(self.runtime, *self.user)
        config = os.path.join(self.runtime, "config")
        colour = "#{:02x}{:02x}{:02x}".format(*BACKGROUND)
        with open(config, "w") as text:
            text.write(f"output HEADLESS-1 resolution 1920x1080 position 0 0 scale {scale} bg {colour} solid_color\n"
                       "xwayland enable\n"
                       f'for_window [app_id="^{FOOT_APP_ID}$"] floating enable, border normal\n')
        self.env = dict(PATH=os.environ.get("PATH", "/usr/bin:/bin"), HOME=self.runtime, XDG_RUNTIME_DIR=self.runtime,
                        WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                        LANG="C.UTF-8")  # else foot opens with a warning about the locale
        self.process = self._start(["sway", "-c", config])
        try:
            self.socket = wait_until(self._ipc_socket, STARTUP_TIMEOUT, "sway's IPC socket")
            self.wayland_display = wait_until(self._wayland_socket, STARTUP_TIMEOUT, "sway's Wayland socket")
            self.env.update(SWAYSOCK=self.socket, WAYLAND_DISPLAY=self.wayland_display)
            self.display = self._x_display()
        except BaseException:
            self.stop()
            raise

    def _start(self, args, **options):
        identity = dict(user=self.user[0], group=self.user[1], extra_groups=[]) if self.user else {}
        return start_process(args, env=self.env, cwd=self.runtime, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **identity, **options)

    def _ipc_socket(self):
        found = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        return found[0] if found else None

    def _wayland_socket(self):
        found = [os.path.basename(path) for path in glob.glob(os.path.join(self.runtime, "wayland-*"))
                 if not path.endswith(".lock")]
        return found[0] if found else None

    def _x_display(self):
        """XWayland's display, as sway hands it to the programs it starts;
        root's programs are let in too."""
        answer = os.path.join(self.runtime, "display")
        self.command(f"exec echo $DISPLAY > {answer}.part && mv {answer}.part {answer}")
        wait_until(lambda: os.path.exists(answer), STARTUP_TIMEOUT, "sway to name XWayland's display")
        with open(answer) as text:
            display = text.read().strip()
        if self.user:
            self.tool(["xhost", "+si:localuser:root"], DISPLAY=display)
        return display

    def tool(self, args, **env):
        result = subprocess.run(args, env=dict(self.env, **env), capture_output=True, text=True,
                                timeout=TOOL_TIMEOUT, user=self.user[0] if self.user else None,
                                group=self.user[1] if self.user else None,
                                extra_groups=[] if self.user else None)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def command(self, text):
        replies = json.loads(self.tool(["swaymsg", "--raw", text]))
        if not all(reply.get("success") for reply in replies):
            raise RuntimeError(f"sway refused {text!r}: {replies}")

    def pointer(self):
        """Our own pointer on sway's seat, once XWayland follows it."""
        if self._pointer is None:
            self._pointer = VirtualPointer(os.path.join(self.runtime, self.wayland_display), *SCREEN_SIZE)
        return self._pointer

    def tree(self):
        return json.loads(self.tool(["swaymsg", "--raw", "-t", "get_tree"]))

    def pixels(self, x, y, width, height):
        """What the screen shows in the rectangle, row by row, as (r, g, b)."""
        # In layout coordinates: grim would enlarge the picture by the output's scale.
        picture = subprocess.run(["grim", "-s", "1", "-g", f"{x},{y} {width}x{height}", "-t", "ppm", "-"],
                                 env=self.env, capture_output=True, timeout=TOOL_TIMEOUT, check=True).stdout
        raw = picture[picture.index(b"255\n") + 4:]
        return [[tuple(raw[3 * (row * width + column):3 * (row * width + column) + 3])
                 for column in range(width)] for row in range(height)]

    def screenshot(self, path):
        subprocess.run(["grim", path], env=self.env, check=True, timeout=TOOL_TIMEOUT)

    def open_foot(self, width, height, x, y):
        foot = NativeWindow(self, width, height, x, y)
        return foot

    def stop(self):
        if self._pointer is not None:
            self._pointer.close()
        end_process(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)


def _views(node):
    if "pid" in node:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from _views(child)


class NativeWindow:
    """A foot terminal, floating, with sway's title bar: the bar's top row is
    its visible top edge."""

    def __init__(self, sway, width, height, x, y):
        self.sway = sway
        self.process = sway._start(["foot", "--app-id", FOOT_APP_ID, "sleep", "600"])
        try:
            wait_until(self.frame, STARTUP_TIMEOUT, "foot to show")
            self.sway.command(f'[pid={self.process.pid}] resize set {width} {height}')
            self.move(x, y)
            wait_until(lambda: (frame := self.frame()) and (frame.x, frame.y) == (x, y), STARTUP_TIMEOUT,
                       f"foot to stand at {(x, y)}")
        except BaseException:
            self.close()
            raise

    def frame(self):
        """What shows of the window (its title bar included), or None while
        it is not showing."""
        view = next((view for view in _views(self.sway.tree()) if view["pid"] == self.process.pid), None)
        if view is None or not view.get("visible"):
            return None
        rect, title = view["rect"], view["deco_rect"]["height"]
        return Window(view["id"], view.get("name") or "", rect["x"], rect["y"] - title, rect["width"],
                      rect["height"] + title)

    def move(self, x, y):
        """Puts the window's visible top-left corner (its title bar's) at x, y."""
        self.sway.command(f"[pid={self.process.pid}] move position {x} {y}")

    def fullscreen(self, on):
        """Makes the window fill its output, or no longer."""
        self.sway.command(f"[pid={self.process.pid}] fullscreen {'enable' if on else 'disable'}")

    def close(self):
        end_process(self.process)
