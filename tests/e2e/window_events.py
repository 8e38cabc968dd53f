"""A record of what happens to the top-level windows of a display: creation,
moves and resizes, mapping and unmapping, as the X server reports them.

Polling the window tree can miss a window that lives for a moment or a
position it holds for one tick; the event record misses nothing, so
scenarios can check where a window first appeared and that it went away."""

import re
import subprocess
import threading
from dataclasses import dataclass, field

from desktop import STARTUP_TIMEOUT, end_process, start_process
from polling import wait_until

PROBE_PROPERTY = "_PIPPALOO_E2E_PROBE"
WINDOW = re.compile(r"window (0x[0-9a-fA-F]+)")
GEOMETRY = re.compile(r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)")


@dataclass
class WindowHistory:
    id: int
    geometry: tuple = None            # (x, y, width, height) now
    first_shown_at: tuple = None      # the geometry when it was first mapped
    positions: list = field(default_factory=list)   # every geometry, in order
    mapped: bool = False


def _copy(history):
    return WindowHistory(**{**vars(history), "positions": list(history.positions)})


class WindowEvents:
    """xev listening to the root window's children, read line by line."""

    def __init__(self, desktop):
        self._desktop = desktop
        self._lock = threading.Lock()
        self._windows = {}        # the latest window of each id: X reuses ids
        self._maps = []           # (history, geometry) of every mapping, in order
        self._probe_seen = False
        self.process = start_process(
            ["stdbuf", "-oL", "xev", "-root", "-event", "substructure", "-event", "property"],
            env=desktop.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True)
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()
        try:
            self._wait_until_listening()
        except BaseException:
            self.stop()
            raise

    def _wait_until_listening(self):
        # xev prints nothing when it starts; a property change on the root
        # window shows that it is listening.
        def probe():
            self._desktop.tool("xprop", "-root", "-f", PROBE_PROPERTY, "8s", "-set", PROBE_PROPERTY, "ready")
            with self._lock:
                return self._probe_seen
        wait_until(probe, STARTUP_TIMEOUT, "xev to listen on the root window", interval=0.1)

    def _read(self):
        # Each event is a header line ("MapNotify event, serial ...") and its
        # details; the first detail line names the window and its geometry.
        # Events are taken as soon as that line arrives, since xev only
        # prints the blank line between events when the next one comes.
        kind = None
        for line in self.process.stdout:
            text = line.strip()
            if " event, serial " in text:
                kind = text.split(" ", 1)[0]
            elif text and kind:
                self._take(kind, text)
                kind = None

    def _take(self, kind, text):
        with self._lock:
            if kind == "PropertyNotify":
                self._probe_seen = self._probe_seen or PROBE_PROPERTY in text
                return
            ids = WINDOW.findall(text)
            if not ids:
                return
            wid = int(ids[-1], 16)
            if kind == "CreateNotify" or wid not in self._windows:
                self._windows[wid] = WindowHistory(wid)
            history = self._windows[wid]
            geometry = GEOMETRY.search(text)
            if kind in ("CreateNotify", "ConfigureNotify") and geometry:
                history.geometry = tuple(int(value) for value in geometry.groups())
                history.positions.append(history.geometry)
            elif kind == "MapNotify":
                history.mapped = True
                if history.first_shown_at is None:
                    history.first_shown_at = history.geometry
                self._maps.append((history, history.geometry))
            elif kind in ("UnmapNotify", "DestroyNotify"):
                history.mapped = False

    def history(self, window_id):
        with self._lock:
            found = self._windows.get(window_id)
            return None if found is None else _copy(found)

    def mark(self):
        """A point in the record: shown(since=mark) lists what came after."""
        with self._lock:
            return len(self._maps)

    def shown(self, size=None, since=0):
        """Histories of the windows shown after the mark since, in the order
        they were shown, each once; only those that were (width, height) when
        shown, when size is given."""
        with self._lock:
            found = []
            for history, geometry in self._maps[since:]:
                fits = size is None or tuple(geometry[2:]) == tuple(size)
                if fits and all(history is not seen for seen in found):
                    found.append(history)
            return [_copy(history) for history in found]

    def stop(self):
        end_process(self.process)
        self._thread.join(5)
