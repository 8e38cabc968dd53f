"""A real X server with several monitors: Xorg with the dummy video driver,
whose outputs DUMMY0..15 are laid out, moved and unplugged with xrandr, as a
person does with real monitors."""

import os
import select
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from desktop import STARTUP_TIMEOUT, end_process, start_process

CONFIG = """
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4096 3072
    EndSubSection
EndSection
"""
OUTPUTS = 16


def unavailable():
    """Why Xorg with the dummy driver cannot run here, or None."""
    if shutil.which("Xorg") is None or shutil.which("xrandr") is None:
        return "Xorg or xrandr is not installed (scripts/setup installs them)"
    if not Path("/usr/lib/xorg/modules/drivers/dummy_drv.so").exists():
        return "the dummy video driver is not installed (scripts/setup installs it)"
    if os.geteuid() != 0:
        return "Xorg takes a configuration file of our own only when started by root"
    return None


class DummyScreens:
    """Xorg on a display number it picks itself, with monitors laid out as asked."""

    def __init__(self):
        self._folder = tempfile.TemporaryDirectory(prefix="pippaloo-xorg-")
        folder = Path(self._folder.name)
        (folder / "xorg.conf").write_text(CONFIG)
        (folder / "xorg.conf.d").mkdir()
        read_end, write_end = os.pipe()
        try:
            self.process = start_process(
                ["Xorg", "-displayfd", str(write_end), "-config", str(folder / "xorg.conf"),
                 "-configdir", str(folder / "xorg.conf.d"), "-logfile", str(folder / "Xorg.log"),
                 "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        try:
            self.display = ":" + self._read_display_number(read_end)
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.env = dict(os.environ, DISPLAY=self.display)
        self._modes = set()

    def _read_display_number(self, read_end):
        text = b""
        deadline = time.monotonic() + STARTUP_TIMEOUT
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
            if not ready:
                raise RuntimeError("Xorg did not report its display in time")
            chunk = os.read(read_end, 64)
            if not chunk:
                raise RuntimeError(f"Xorg ended before it was ready (exit code {self.process.wait()})")
            text += chunk
        return text.decode().strip()

    def xrandr(self, *args):
        return subprocess.run(["xrandr", *args], env=self.env, capture_output=True, text=True,
                              timeout=20, check=True).stdout

    def _mode(self, width, height):
        """A mode of that size at 60 Hz, made once."""
        name = f"pippaloo{width}x{height}"
        if name not in self._modes:
            h_total, v_total = width + 160, height + 30
            clock = h_total * v_total * 60 / 1e6
            self.xrandr("--newmode", name, f"{clock:.2f}", str(width), str(width + 48), str(width + 80),
                        str(h_total), str(height), str(height + 3), str(height + 8), str(v_total),
                        "-hsync", "+vsync")
            self._modes.add(name)
        return name

    def lay_out(self, screens):
        """Monitors at these (x, y, width, height), the first the primary;
        the other outputs off."""
        args = []
        for index, (x, y, width, height) in enumerate(screens):
            output = f"DUMMY{index}"
            mode = self._mode(width, height)
            subprocess.run(["xrandr", "--addmode", output, mode], env=self.env, capture_output=True, timeout=20)
            args += ["--output", output, "--mode", mode, "--pos", f"{x}x{y}"]
            if index == 0:
                args.append("--primary")
        for index in range(len(screens), OUTPUTS):
            args += ["--output", f"DUMMY{index}", "--off"]
        self.xrandr(*args)
        # A plain query makes the server settle the new layout, so that
        # programs see the outputs as connected.
        self.xrandr()

    def unplug(self, index):
        self.xrandr("--output", f"DUMMY{index}", "--off")
        self.xrandr()

    def stop(self):
        end_process(self.process)
        self._folder.cleanup()
