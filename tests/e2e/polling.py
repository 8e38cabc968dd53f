"""Waiting for a condition with a deadline instead of sleeping blindly."""

import time

POLL_INTERVAL = 0.05


class Timeout(AssertionError):
    """A condition did not come true before its deadline."""


def wait_until(condition, timeout, what, describe=None, interval=POLL_INTERVAL):
    """Calls condition every interval seconds until it gives a true value,
    and gives that value. After timeout seconds, fails with what was awaited
    and, when describe is given, what the world looked like at the end."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            message = f"timed out after {timeout:g} s waiting for {what}"
            if describe is not None:
                message += "\n" + describe()
            raise Timeout(message)
        time.sleep(interval)


def holds_for(condition, duration, interval=POLL_INTERVAL):
    """True when condition stays true for the whole duration (checked every
    interval seconds); false as soon as it is seen false once."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(interval)
    return bool(condition())
