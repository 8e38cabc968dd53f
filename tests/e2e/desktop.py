"""A private X server for one scenario, an optional tray host, window
manager, compositor and desktop picture on it, and the ways a scenario looks
at it (the window tree, its pixels) and acts on it (the pointer and the
keyboard, through xdotool)."""

import os
import re
import select
import signal
import socket
import struct
import subprocess
import time
from dataclasses import dataclass

from polling import wait_until

SCREEN_WIDTH = 1920
SCREEN_HEIGHT = 1080
STARTUP_TIMEOUT = 15.0
TOOL_TIMEOUT = 10.0
# Two presses of a button closer together than this are a double-click to
# the toolkit (its interval is 400 ms); single clicks are spaced wider.
DOUBLE_CLICK_SECONDS = 0.5


# Every process the checks started and have not ended yet, so that a runner
# told to stop can end them all instead of leaving X servers behind.
_started = []


def _unix_connection(address):
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(TOOL_TIMEOUT)
    try:
        connection.connect(address)
    except OSError:
        connection.close()
        raise
    return connection


def _receive(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            raise RuntimeError("the X server closed the connection")
        data += chunk
    return data


def start_process(args, **options):
    process = subprocess.Popen(args, **options)
    _started.append(process)
    return process


def end_process(process, grace=3.0):
    """Stops one process we started: politely first, then for good."""
    if process is not None and process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=grace)
    if process in _started:
        _started.remove(process)


def end_every_process():
    for process in reversed(list(_started)):
        end_process(process, grace=1.0)


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so scenarios run
    beside other X servers without guessing a free number."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        read_end, write_end = os.pipe()
        try:
            self.process = start_process(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        try:
            self.display = ":" + self._read_display_number(read_end)
        except BaseException:
            end_process(self.process)
            raise
        finally:
            os.close(read_end)

    def _read_display_number(self, read_end):
        # Xvfb writes the number once it accepts connections.
        text = b""
        deadline = time.monotonic() + STARTUP_TIMEOUT
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
            if not ready:
                raise RuntimeError("Xvfb did not report its display in time")
            chunk = os.read(read_end, 64)
            if not chunk:
                raise RuntimeError(f"Xvfb ended before it was ready (exit code {self.process.wait()})")
            text += chunk
        return text.decode().strip()

    def stop(self):
        end_process(self.process)


@dataclass(frozen=True)
class Window:
    id: int
    name: str
    x: int
    y: int
    width: int
    height: int

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def center(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    @property
    def size(self):
        return (self.width, self.height)

    def __str__(self):
        return f"{self.id:#x} {self.name!r} {self.width}x{self.height}+{self.x}+{self.y}"


# One line of xwininfo's listing:
#   0x200030 "xmessage": ("xmessage" "Xmessage")  67x52+100+100  +100+100
# The last pair is the position on the root window.
TREE_LINE = re.compile(r'^(\s*)(0x[0-9a-fA-F]+) (?:"(.*)"|\(has no name\)): .*?'
                       r'(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+?(-?\d+)\+?(-?\d+)\s*$')


def parse_tree(text):
    """(depth, Window) for every window of an xwininfo listing."""
    found = []
    for line in text.splitlines():
        match = TREE_LINE.match(line)
        if match:
            indent, wid, name, width, height, x, y = match.groups()
            window = Window(int(wid, 16), name or "", int(x), int(y), int(width), int(height))
            found.append((len(indent), window))
    return found


class Desktop:
    """Looks at and acts on one X display."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self._last_press = {}   # button -> when it was last pressed

    def tool(self, *args, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    # --- the window tree ---------------------------------------------------

    def visible_top_levels(self):
        """The mapped children of the root window, bottom to top."""
        listing = parse_tree(self.tool("xwininfo", "-root", "-children"))
        if not listing:
            return []
        top_depth = min(depth for depth, _ in listing)
        children = [window for depth, window in listing if depth == top_depth]
        viewable = {int(wid) for wid in self.tool(
            "xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", "", check=False).split()}
        return [window for window in children if window.id in viewable]

    def all_windows(self):
        """Every window at any depth, with its position on the root window."""
        return [window for _, window in parse_tree(self.tool("xwininfo", "-root", "-tree"))]

    def is_viewable(self, window_id):
        info = self.tool("xwininfo", "-id", str(window_id), check=False)
        return "Map State: IsViewable" in info

    def _connect_to_server(self):
        """A connection to the X server, made as libxcb makes one on Linux:
        by the socket's abstract name first, which nothing can delete, then
        by its file, which another X server starting with the same number
        removes (the programs under test and the X tools still reach the
        server by the abstract name then)."""
        path = f"/tmp/.X11-unix/X{self.display.lstrip(':').split('.')[0]}"
        try:
            return _unix_connection("\0" + path)
        except OSError:
            return _unix_connection(path)

    def window_at_pointer(self):
        """The top-level window that takes the pointer where it is (for a
        managed window, the window manager's frame around it); 0 over the
        bare desktop. Asked of the X server itself: xdotool looks for a
        window manager's client there, and finds none without one."""
        with self._connect_to_server() as connection:
            # Connection setup, little-endian, protocol 11.0, no authorisation.
            connection.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
            header = _receive(connection, 8)
            if header[0] != 1:
                raise RuntimeError("the X server refused the connection")
            setup = _receive(connection, struct.unpack_from("<H", header, 6)[0] * 4)
            vendor_length, = struct.unpack_from("<H", setup, 16)
            formats = setup[21]
            root, = struct.unpack_from("<I", setup, 32 + (vendor_length + 3) // 4 * 4 + 8 * formats)
            connection.sendall(struct.pack("<BxHI", 38, 2, root))   # QueryPointer on the root window
            reply = _receive(connection, 32)
            if reply[0] != 1:
                raise RuntimeError(f"QueryPointer failed with error {reply[1]}")
            child, = struct.unpack_from("<I", reply, 12)
            return child

    def top_level_of(self, window_id):
        """The child of the root window that holds the window, or itself."""
        while True:
            info = self.tool("xwininfo", "-children", "-id", str(window_id))
            root = re.search(r"Root window id: (0x[0-9a-fA-F]+)", info).group(1)
            parent = re.search(r"Parent window id: (0x[0-9a-fA-F]+)", info).group(1)
            if parent in (root, "0x0"):
                return window_id
            window_id = int(parent, 16)

    def focused_window(self):
        return int(self.tool("xdotool", "getwindowfocus").strip())

    def property(self, window_id, name):
        """The text xprop gives for the property, empty when it is not set."""
        text = self.tool("xprop", "-id", str(window_id), name, check=False)
        return "" if "not found" in text or "no such atom" in text else text

    def root_property(self, name):
        text = self.tool("xprop", "-root", name, check=False)
        return "" if "not found" in text or "no such atom" in text else text

    def managed_windows(self):
        """The client windows the window manager lists (_NET_CLIENT_LIST)."""
        return [int(wid, 16) for wid in re.findall(r"0x[0-9a-fA-F]+", self.root_property("_NET_CLIENT_LIST"))]

    def pixels(self, x, y, width, height, window="root"):
        """What the screen shows in the rectangle, row by row, as (r, g, b);
        or, given a window, what that window holds there (under XWayland
        the root window shows nothing of the windows on it)."""
        raw = subprocess.run(["import", "-window", str(window), "-crop", f"{width}x{height}+{x}+{y}", "-depth",
                              "8", "rgb:-"], env=self.env, capture_output=True, timeout=TOOL_TIMEOUT,
                             check=True).stdout
        if len(raw) != width * height * 3:
            raise RuntimeError(f"import gave {len(raw)} bytes for a {width}x{height} picture")
        return [[tuple(raw[3 * (row * width + column):3 * (row * width + column) + 3])
                 for column in range(width)] for row in range(height)]

    def describe(self):
        windows = self.visible_top_levels()
        return "visible windows:\n" + "\n".join(f"  {window}" for window in windows)

    # --- input -------------------------------------------------------------

    def pointer(self):
        found = re.search(r"x:(-?\d+) y:(-?\d+)", self.tool("xdotool", "getmouselocation"))
        return (int(found.group(1)), int(found.group(2)))

    def move_pointer(self, x, y):
        # xdotool's own --sync waits forever when the pointer is already there.
        target = (int(x), int(y))
        self.tool("xdotool", "mousemove", str(target[0]), str(target[1]))
        wait_until(lambda: self.pointer() == target, STARTUP_TIMEOUT, f"the pointer to reach {target}")

    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self._space_from_last_press(button)
        self.tool("xdotool", "click", str(button))

    def press(self, button=1):
        self._space_from_last_press(button)
        self.tool("xdotool", "mousedown", str(button))

    def _space_from_last_press(self, button):
        since = time.monotonic() - self._last_press.get(button, float("-inf"))
        if since < DOUBLE_CLICK_SECONDS:
            time.sleep(DOUBLE_CLICK_SECONDS - since)
        self._last_press[button] = time.monotonic()

    def release(self, button=1):
        self.tool("xdotool", "mouseup", str(button))

    def keys(self, *names):
        self.tool("xdotool", "key", "--delay", "80", *names)


class TrayHost:
    """trayer as the system tray: it owns the tray selection and embeds
    icons into its panel at the top right of the screen."""

    PANEL_NAME = "panel"

    def __init__(self, desktop):
        env = dict(desktop.env)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.desktop = desktop
        self.process = start_process(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
             "--height", "32", "--SetDockType", "false", "--transparent", "false"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(self.panel, STARTUP_TIMEOUT, "the tray panel to show", desktop.describe)
        except BaseException:
            self.stop()
            raise

    def panel(self):
        return next((window for window in self.desktop.visible_top_levels()
                     if window.name == self.PANEL_NAME), None)

    def icons(self):
        """Windows embedded in the panel that are big enough to be icons."""
        panel = self.panel()
        if panel is None:
            return []
        inside = []
        for window in self.desktop.all_windows():
            within = (panel.x <= window.x and window.x + window.width <= panel.x + panel.width
                      and panel.y <= window.y and window.bottom <= panel.bottom)
            if within and window.id != panel.id and window.width >= 16 and window.height >= 16:
                inside.append(window)
        return [window for window in inside if self.desktop.is_viewable(window.id)]

    def stop(self):
        end_process(self.process)


class WindowManager:
    """openbox managing the display, with its own configuration left as the
    package ships it."""

    def __init__(self, desktop, scratch):
        env = dict(desktop.env, HOME=str(scratch), XDG_CONFIG_HOME=str(scratch / "config"))
        self.process = start_process(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: desktop.root_property("_NET_SUPPORTING_WM_CHECK"), STARTUP_TIMEOUT,
                       "openbox to manage the display", desktop.describe)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        end_process(self.process)


class Compositor:
    """xcompmgr blending translucent windows into the desktop. It marks its
    presence with a small window of its own name."""

    NAME = "xcompmgr"

    def __init__(self, desktop):
        self.desktop = desktop
        self.process = start_process(["xcompmgr"], env=desktop.env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(self.running, STARTUP_TIMEOUT, "xcompmgr to start", desktop.describe)
        except BaseException:
            self.stop()
            raise

    def running(self):
        return any(window.name == self.NAME for _, window in parse_tree(
            self.desktop.tool("xwininfo", "-root", "-children")))

    def stop(self):
        end_process(self.process)


class UserWindow:
    """An xlogo as a window of the user's own. Under a window manager, what
    a person sees of it is the manager's frame around it: the frame's top
    row is its visible top edge."""

    # openbox claims the display a moment before it handles requests to map
    # a window, and forgets one made in that moment (half the time when a
    # window opens at once): one still not showing after this long is asked
    # for again.
    ASK_AGAIN_SECONDS = 1.0

    def __init__(self, desktop, width, height, x, y):
        self.desktop = desktop
        before = self._windows()
        self.process = start_process(["xlogo", "-geometry", f"{width}x{height}+{x}+{y}"], env=desktop.env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._asked_at = time.monotonic()
        try:
            self.id = wait_until(lambda: self._shown(before), STARTUP_TIMEOUT, "xlogo to show", desktop.describe)
            self.frame_id = desktop.top_level_of(self.id)
        except BaseException:
            self.close()
            raise

    def _windows(self):
        return {int(wid) for wid in self.desktop.tool("xdotool", "search", "--class", "xlogo", check=False).split()}

    def _shown(self, before):
        """The new window once it shows, else None."""
        new = self._windows() - before
        shown = [wid for wid in new if self.desktop.is_viewable(wid)]
        if shown:
            return shown[0]
        if new and time.monotonic() - self._asked_at >= self.ASK_AGAIN_SECONDS:
            for wid in new:
                self.desktop.tool("xdotool", "windowmap", str(wid))
            self._asked_at = time.monotonic()
        return None

    def frame(self):
        """The frame as it is now, or None while it is not showing."""
        return next((window for window in self.desktop.visible_top_levels() if window.id == self.frame_id), None)

    def move(self, x, y):
        self.desktop.tool("xdotool", "windowmove", str(self.id), str(x), str(y))

    def minimize(self):
        self.desktop.tool("xdotool", "windowminimize", str(self.id))

    def close(self):
        end_process(self.process)


def show_solid_desktop(desktop, colour):
    """Paints the root window in one colour, against which a pet's pixels
    and a window's edges stand out."""
    desktop.tool("xsetroot", "-solid", "#{:02x}{:02x}{:02x}".format(*colour))
    corner = (SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)
    wait_until(lambda: desktop.pixels(*corner, 1, 1)[0][0] == tuple(colour), STARTUP_TIMEOUT,
               "the solid desktop to show")


DESKTOP_PERIOD = 192   # the desktop picture repeats every this many rows


def desktop_colour(x, y):
    """The desktop picture's colour at a point of the screen: a pattern no
    sprite could match by chance over many pixels, and never black."""
    return (64 + (x * 3) % 192, 64 + (y * 5) % DESKTOP_PERIOD, 64 + ((x + y) * 7) % DESKTOP_PERIOD)


def show_desktop_picture(desktop, scratch):
    """Puts the desktop picture on the root window, where a non-composited
    desktop shows it around shaped windows and xcompmgr paints it too."""
    path = scratch / "desktop.ppm"
    with open(path, "wb") as picture:
        picture.write(f"P6 {SCREEN_WIDTH} {SCREEN_HEIGHT} 255\n".encode())
        rows = [bytes(channel for x in range(SCREEN_WIDTH) for channel in desktop_colour(x, y))
                for y in range(DESKTOP_PERIOD)]
        for y in range(SCREEN_HEIGHT):
            picture.write(rows[y % DESKTOP_PERIOD])
    # display sets the root window's picture and leaves; it reports failure
    # even when it did so, so the screen itself is what tells.
    desktop.tool("display", "-window", "root", str(path), check=False)
    corner = (SCREEN_WIDTH - 7, SCREEN_HEIGHT - 5)
    wait_until(lambda: desktop.pixels(*corner, 1, 1)[0][0] == desktop_colour(*corner), STARTUP_TIMEOUT,
               "the desktop picture to show")
