"""The common ground of every scenario: a private X server with an event
record, a scratch home folder, the program, and the moves a user makes
(finding a pet, letting it settle, opening its menu, choosing a row).
Everything a scenario starts is ended in its clean-ups, also on failure."""

import tempfile
import unittest
from pathlib import Path

import themed_menu
from desktop import (SCREEN_HEIGHT, Compositor, Desktop, TrayHost, UserWindow, WindowManager, XServer,
                     show_desktop_picture, show_solid_desktop)
from pet_program import PetProgram, today, write_data_file
from polling import holds_for, wait_until
from window_events import WindowEvents

CAT_SIZE = (96, 96)
BIRD_SIZE = (64, 64)
# A bird on a perch stays put at least this long; one passing by does not.
PERCH_HOLD_SECONDS = 0.3
HEART_SIZE = (64, 64)
BALL_SIZE = (48, 48)
GROUND_LINE = SCREEN_HEIGHT - 50
MENU_MIN_SIDE = 50      # pets, items and hearts are squares; menus are not
DAILY_BONUS = "[Daily Bonus!] +100 XP, +50 Coins!"
SETTLE_SECONDS = 0.5
TIMEOUT = 10.0


def progression_record(**members):
    """A progression file whose daily bonus is already taken today, so the
    scenario's numbers are its own; members override the fresh values."""
    record = {"xp": 0, "level": 1, "coins": 0,
              "unlocked_items": ["BlueBall-Sheet.png", "CatBedPink.png", "Mochi.png"],
              "unlocked_pets": ["mochi"], "last_daily_bonus": today(), "total_playtime": 0}
    record.update(members)
    return {"global": record}


class SharedServer:
    """A display that a test class starts once for all its scenarios (a
    desktop session takes seconds to come up): a scenario's clean-ups leave
    it running, the class's end stops it."""

    def __init__(self, server):
        self.display = server.display

    def stop(self):
        pass


class PetScenario(unittest.TestCase):
    binary = None       # set by the runner
    build_dir = None    # likewise, when the runner may install the build
    cmake = None

    def start_x_server(self):
        """The display the scenario runs on; a plain Xvfb unless a scenario
        needs another kind of server."""
        return XServer()

    def setUp(self):
        x_server = self.start_x_server()
        self.addCleanup(x_server.stop)
        self.desktop = Desktop(x_server.display)
        self.events = WindowEvents(self.desktop)
        self.addCleanup(self.events.stop)
        scratch = tempfile.TemporaryDirectory(prefix="pippaloo-e2e-")
        self.addCleanup(scratch.cleanup)
        self.scratch = Path(scratch.name)
        self.home = self.scratch / "home"
        self.home.mkdir()
        self.program = None
        self.tray = None

    # --- starting things -----------------------------------------------------

    def start_tray(self):
        self.tray = TrayHost(self.desktop)
        self.addCleanup(self.tray.stop)
        return self.tray

    def start_window_manager(self):
        manager = WindowManager(self.desktop, self.scratch)
        self.addCleanup(manager.stop)
        return manager

    def start_compositor(self):
        compositor = Compositor(self.desktop)
        self.addCleanup(compositor.stop)
        return compositor

    def show_desktop_picture(self):
        show_desktop_picture(self.desktop, self.scratch)

    def show_solid_desktop(self, colour):
        show_solid_desktop(self.desktop, colour)

    def open_user_window(self, width, height, x, y):
        user_window = UserWindow(self.desktop, width, height, x, y)
        self.addCleanup(user_window.close)
        return user_window

    def launch(self, cwd=None, binary=None, extra_env=None, args=()):
        self.program = PetProgram(binary or self.binary, self.desktop, self.home, cwd, extra_env, args)
        self.addCleanup(self.program.stop)
        return self.program

    def prepare(self, name, content):
        return write_data_file(self.home, name, content)

    # --- looking -------------------------------------------------------------

    def describe(self):
        program = self.program.describe() if self.program else "program not started"
        return f"{program}\n{self.desktop.describe()}"

    def wait(self, condition, what, timeout=TIMEOUT):
        return wait_until(condition, timeout, what, self.describe)

    def window(self, window_id):
        """The window as it is now, or None when it is not showing."""
        return next((window for window in self.desktop.visible_top_levels() if window.id == window_id), None)

    def wait_for_new_window(self, size, since=0, what=None):
        """The id of the first window of that size shown after the event
        record's mark since."""
        found = lambda: next((history.id for history in self.events.shown(size, since)), None)
        return self.wait(found, what or f"a {size[0]}x{size[1]} window to show")

    def wait_resting(self, window_id, what="the pet to come to rest on the ground", bottom=GROUND_LINE):
        """The window once it stands with its bottom on the line (the ground
        unless told) and has stopped falling."""
        def resting():
            window = self.window(window_id)
            if window is None or window.bottom != bottom:
                return None
            still = holds_for(lambda: (self.window(window_id) or window).y == window.y, SETTLE_SECONDS)
            return self.window(window_id) if still else None
        return self.wait(resting, what)

    def point_on(self, window):
        """A point of the desktop where the window takes the pointer. A pet's
        window takes it only on its picture, and the middle of its square may
        be clear (a cat lying down, a bird with its wings up)."""
        offsets = [(window.width * column // 6, window.height * row // 6)
                   for row in (3, 4, 2, 5) for column in (3, 2, 4)]

        def found():
            now = self.window(window.id) or window
            for x, y in offsets:
                point = (now.x + x, now.y + y)
                self.desktop.move_pointer(*point)
                if self.desktop.window_at_pointer() == window.id:
                    return point
            return None
        return self.wait(found, f"a point on {window}")

    def click_on(self, window, button=1):
        self.desktop.click(*self.point_on(window), button=button)

    def wait_for_a_bird_on_a_top_corner(self, x, top, width, birds, timeout):
        """Waits for `birds` bird windows to show, then for one of them to hold
        still with its feet on a top corner of the window at x and top,
        `width` wide."""
        corners = {(x, top - BIRD_SIZE[1]), (x + width - BIRD_SIZE[0], top - BIRD_SIZE[1])}

        def all_shown():
            shown = [history.id for history in self.events.shown(BIRD_SIZE)]
            return shown if len(shown) == birds else None
        bird_ids = self.wait(all_shown, f"{birds} bird windows")

        def sits_still(bird_id):
            bird = self.window(bird_id)
            on_corner = bird is not None and (bird.x, bird.y) in corners
            return on_corner and holds_for(lambda: self.window(bird_id) == bird, PERCH_HOLD_SECONDS)
        self.wait(lambda: any(sits_still(bird_id) for bird_id in bird_ids),
                  f"a bird to perch with its feet on a top corner of the window at {(x, top)}, {width} wide", timeout)

    def wait_unmapped(self, window_id, what, timeout=TIMEOUT):
        self.wait(lambda: not self.desktop.is_viewable(window_id), what, timeout)

    def wait_progression(self, what, **expected):
        """The progression record once its members hold the expected values."""
        def matches():
            record = self.program.progression()
            return record if record and all(record.get(k) == v for k, v in expected.items()) else None
        return self.wait(matches, f"progression.json to hold {expected} ({what})")

    # --- acting --------------------------------------------------------------

    def drop_pet(self, pet, top_left):
        """Drags the pet by a point of its picture until its window's
        top-left corner is at top_left, and lets it go there. Gripped by its
        clear middle, a press would reach the desktop and the pet stay put."""
        held = self.point_on(pet)
        now = self.window(pet.id) or pet
        grip = (held[0] - now.x, held[1] - now.y)
        self.desktop.press(1)
        try:
            self.desktop.move_pointer(top_left[0] + grip[0], top_left[1] + grip[1])
            self.wait(lambda: (window := self.window(pet.id)) and (window.x, window.y) == tuple(top_left),
                      f"the pet to follow the pointer to {tuple(top_left)}")
        finally:
            self.desktop.release(1)

    def open_menu(self, window):
        """Right-clicks the window and gives the menu that opens."""
        mark = self.events.mark()
        self.click_on(window, button=3)
        return self.wait_for_menu(mark)

    def wait_for_menu(self, since):
        def opened():
            for history in self.events.shown(since=since):
                width, height = history.geometry[2:]
                if history.mapped and width != height and min(width, height) >= MENU_MIN_SIDE:
                    return self.window(history.id)
            return None
        return self.wait(opened, "a menu to open")

    def choose(self, menu, layout, label):
        """Clicks a row of an open themed menu and waits for the menu to close."""
        self.desktop.click(*themed_menu.row_center(menu, layout, label))
        self.wait_unmapped(menu.id, f"the menu to close after choosing {label!r}")

    def choose_submenu(self, menu, layout, label):
        """Clicks a row that opens another menu, and gives that menu."""
        mark = self.events.mark()
        self.choose(menu, layout, label)
        return self.wait_for_menu(mark)

    def walk_menus(self, window, *steps):
        """Opens the window's menu and follows (layout, label) steps, each
        but the last opening a submenu."""
        menu = self.open_menu(window)
        for layout, label in steps[:-1]:
            menu = self.choose_submenu(menu, layout, label)
        self.choose(menu, *steps[-1])
