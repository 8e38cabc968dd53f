"""The pippaloo program under test: started with a home folder of its own on
a given display, its output collected line by line as it comes, its two
JSON files read from the data folder."""

import datetime
import json
import subprocess
import threading
import time
from pathlib import Path

from desktop import end_process, start_process
from polling import wait_until

# Variables of the caller's session that would change what the program does:
# a picture pack, debug output, another platform, a D-Bus tray, the caller's
# own config folder (where starting at login is registered).
SESSION_VARIABLES = ("PIPPALOO_RESOURCES", "PIPPALOO_DEBUG", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
                     "DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "XDG_CONFIG_HOME")


# Every program under test chooses alike, so a scenario meets the same life
# of its pets each run; a scenario may ask for another seed.
RANDOM_SEED = "20261231"


def midday_zone():
    """A POSIX time zone in which it is about noon now. Pets grow sleepy at
    night: in this zone every scenario runs in the pets' daytime, whenever
    the suite runs, and the date the program calls today is the date
    today() gives."""
    utc_hour = time.gmtime().tm_hour
    # POSIX offsets count hours west of Greenwich: local time = UTC - offset.
    return f"PIPPALOO{utc_hour - 12:+d}"


TEST_ZONE = midday_zone()


def today():
    """Today's date in the programs' time zone."""
    offset_hours = int(TEST_ZONE[len("PIPPALOO"):])
    local = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(hours=offset_hours)
    return local.date().isoformat()


class OutputLog:
    """Lines of one stream, read on a thread so the program never blocks on
    a full pipe and a scenario can wait for a line."""

    def __init__(self, stream):
        self._lines = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for raw in stream:
            with self._lock:
                self._lines.append(raw.rstrip("\n"))
        stream.close()

    def lines(self):
        with self._lock:
            return list(self._lines)

    def finish(self, timeout=5.0):
        self._thread.join(timeout)


class PetProgram:
    def __init__(self, binary, desktop, home, cwd=None, extra_env=None, args=()):
        self.home = Path(home)
        self.data_folder = self.home / ".pippaloo"
        env = dict(desktop.env)
        for name in SESSION_VARIABLES:
            env.pop(name, None)
        runtime = self.home / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        env.update(HOME=str(self.home), XDG_RUNTIME_DIR=str(runtime), QT_QPA_PLATFORM="xcb",
                   PIPPALOO_RANDOM_SEED=RANDOM_SEED, TZ=TEST_ZONE)
        env.update(extra_env or {})
        self.process = start_process(
            [str(binary), *args], cwd=str(cwd or self.home), env=env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, encoding="utf-8", errors="replace")
        self.stdout = OutputLog(self.process.stdout)
        self.stderr = OutputLog(self.process.stderr)

    # --- the process -------------------------------------------------------

    def running(self):
        return self.process.poll() is None

    def wait_for_exit(self, timeout):
        """The exit code, once the program has ended by itself."""
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program is still running after {timeout:g} s\n{self.describe()}")
        self.stdout.finish()
        self.stderr.finish()
        return code

    def stop(self):
        end_process(self.process)
        self.stdout.finish()
        self.stderr.finish()

    def wait_for_line(self, text, timeout):
        return wait_until(lambda: text in self.stdout.lines(), timeout, f"the output line {text!r}",
                          self.describe)

    def describe(self):
        state = "running" if self.running() else f"ended with {self.process.returncode}"
        out = "\n".join(f"  | {line}" for line in self.stdout.lines()[-30:])
        err = "\n".join(f"  ! {line}" for line in self.stderr.lines()[-15:])
        return f"program {state}; output:\n{out}\nerrors:\n{err}"

    # --- the data folder -----------------------------------------------------

    def file(self, name):
        return self.data_folder / name

    def read_json(self, name):
        """The parsed file, or None while it is missing or not JSON."""
        try:
            return json.loads(self.file(name).read_text(encoding="utf-8"))
        except (OSError, ValueError):
            return None

    def progression(self):
        record = self.read_json("progression.json")
        return record.get("global") if isinstance(record, dict) else None

    def pet_stats(self, pet_type):
        record = self.read_json("preferences.json")
        if not isinstance(record, dict) or not isinstance(record.get("pet_stats"), dict):
            return None
        return record["pet_stats"].get(pet_type)

    def kept_aside(self, name):
        """Files the program set aside instead of overwriting: name.broken-<n>."""
        return sorted(path for path in self.data_folder.glob(name + ".broken-*"))


def write_data_file(home, name, content):
    """Prepares a file in the data folder before the program starts: a dict
    is written as JSON, text and bytes as they are."""
    folder = Path(home) / ".pippaloo"
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(content, (dict, list)):
        content = json.dumps(content, indent=2)
    if isinstance(content, str):
        content = content.encode("utf-8")
    (folder / name).write_bytes(content)
    return folder / name
