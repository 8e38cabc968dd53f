"""The person leaves the computer and comes back: an idle time reported by
a fake KDE screen saver service, on a session bus of the scenario's own,
puts the pets to sleep, and the first input after it wakes them to greet
the person. The program runs as it would on KDE Plasma under Wayland,
where that service is what counts the person's input."""

import os
import shutil
import subprocess
import unittest
from pathlib import Path

from desktop import STARTUP_TIMEOUT, end_process, start_process
from fixture import CAT_SIZE, PetScenario, progression_record

FAKE_SERVICE = "pippaloo_fake_idle_service"
TEN_MINUTES_MS = 10 * 60 * 1000
# The program asks every three seconds while the person is away.
RETURN_TIMEOUT = 15.0


class SessionBus:
    """A private session bus, ended with the scenario."""

    def __init__(self):
        self.process = start_process(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            end_process(self.process)
            raise RuntimeError("dbus-daemon printed no address")

    def stop(self):
        end_process(self.process)


class AwayScenario(PetScenario):
    def start_idle_service(self, desktop):
        """The bus, the service on it, and the file it answers from."""
        service = Path(self.binary).parent / FAKE_SERVICE
        if shutil.which("dbus-daemon") is None or not os.access(service, os.X_OK):
            self.skipTest(f"dbus-daemon or {service} is missing")
        bus = SessionBus()
        self.addCleanup(bus.stop)
        self.idle_file = self.scratch / "idle-ms"
        self.set_idle_ms(0)
        process = start_process([str(service), desktop, str(self.idle_file)],
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)
        self.addCleanup(end_process, process)
        ready = process.stdout.readline().strip()
        self.assertEqual(ready, "ready", process.stderr.read() if process.poll() is not None else "")
        return bus

    def set_idle_ms(self, milliseconds):
        # Whole or not at all: the service may read it at any moment.
        part = self.idle_file.with_suffix(".part")
        part.write_text(str(milliseconds))
        os.replace(part, self.idle_file)

    def test_an_idle_time_reported_by_a_fake_source_puts_the_pets_to_sleep(self):
        bus = self.start_idle_service("kde")
        self.set_idle_ms(TEN_MINUTES_MS)
        self.prepare("progression.json", progression_record(unlocked_pets=["mochi", "black_cat"]))
        mark = self.events.mark()
        program = self.launch(args=["--debug", "--pet", "mochi", "--pet", "black_cat"],
                              extra_env={"DBUS_SESSION_BUS_ADDRESS": bus.address, "XDG_CURRENT_DESKTOP": "KDE",
                                         "XDG_SESSION_TYPE": "wayland"})
        self.wait_for_new_window(CAT_SIZE, since=mark, what="the first cat")
        program.wait_for_line("Idle time: KDE's screen saver service (KDE Plasma on Wayland: its screen saver "
                              "service counts)", STARTUP_TIMEOUT)
        program.wait_for_line("The person is away (no input for 600 s)", STARTUP_TIMEOUT)
        program.wait_for_line("💤 Mochi lies down for a nap ('sleep')", STARTUP_TIMEOUT)
        program.wait_for_line("💤 Black Cat lies down for a nap ('sleep')", STARTUP_TIMEOUT)

        self.set_idle_ms(0)
        program.wait_for_line("The person is back", RETURN_TIMEOUT)
        program.wait_for_line("👋 Mochi wakes and greets the person with 'excited'", STARTUP_TIMEOUT)
        program.wait_for_line("👋 Black Cat wakes and greets the person with 'jump'", STARTUP_TIMEOUT)
        self.assertTrue(program.running())


if __name__ == "__main__":
    unittest.main()
