"""Pets on real X11 desktops: under openbox with and without a compositor,
and with no window manager at all, with a picture on the desktop and a
window of the user's own (xlogo). A pet owns exactly its pixels, stays above
the user's windows, never takes the keyboard, and keeps out of taskbars."""

import subprocess

from desktop import desktop_colour, end_process, start_process
from fixture import CAT_SIZE, HEART_SIZE, PetScenario
from polling import holds_for
from themed_menu import MAIN_MENU

BLACK = (0, 0, 0)
# Around a point, how far a pixel must keep its kind (desktop or pet) for the
# point to stay put while the pet blinks or breathes.
MARGIN = 4


class DesktopScenario(PetScenario):
    def standing_pet(self):
        """Shows the desktop picture, starts the program and gives its pet
        once it stands on the ground."""
        self.show_desktop_picture()
        self.launch()
        return self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))

    def still_picture(self, pet_id):
        """The pet and the pixels its window covers, taken while it stands still."""
        def taken():
            before = self.window(pet_id)
            pixels = self.desktop.pixels(before.x, before.y, before.width, before.height)
            return (before, pixels) if self.window(pet_id) == before else None
        return self.wait(taken, "a picture of the pet standing still")

    def desktop_shows(self, pet, pixels, x, y):
        return pixels[y][x] == desktop_colour(pet.x + x, pet.y + y)

    def empty_and_body_points(self, pet_id):
        """Offsets in the pet's window of the pixels well clear of the pet,
        and of those well inside it, the middlemost first."""
        pet, pixels = self.still_picture(pet_id)
        def all_around(x, y, shows_desktop):
            return all(self.desktop_shows(pet, pixels, x + dx, y + dy) == shows_desktop
                       for dx in range(-MARGIN, MARGIN + 1) for dy in range(-MARGIN, MARGIN + 1))
        inner = [(x, y) for y in range(MARGIN, pet.height - MARGIN) for x in range(MARGIN, pet.width - MARGIN)]
        empty = [point for point in inner if all_around(*point, True)]
        middle = (pet.width // 2, pet.height // 2)
        body = sorted((point for point in inner if all_around(*point, False)),
                      key=lambda point: abs(point[0] - middle[0]) + abs(point[1] - middle[1]))
        self.assertTrue(empty, "no pixel of the pet's window shows the desktop")
        self.assertTrue(body, "the pet shows no body")
        return empty, body

    def at(self, pet_id, offset):
        window = self.window(pet_id)
        return (window.x + offset[0], window.y + offset[1])

    def window_at(self, point):
        self.desktop.move_pointer(*point)
        return self.desktop.window_at_pointer()

    def open_user_window(self, x, y):
        """An xlogo with its top-left near (x, y), as the user's own window;
        gives its id once it shows."""
        search = ("xdotool", "search", "--onlyvisible", "--class", "xlogo")
        before = set(self.desktop.tool(*search, check=False).split())
        process = start_process(["xlogo", "-geometry", f"180x180+{x}+{y}"], env=self.desktop.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(end_process, process)
        new = self.wait(lambda: set(self.desktop.tool(*search, check=False).split()) - before, "xlogo to show")
        return int(new.pop())

    def open_user_window_over(self, pet):
        return self.open_user_window(pet.x - 50, pet.y - 60)


class WithoutCompositor(DesktopScenario):
    def test_the_desktop_picture_shows_around_a_standing_pet(self):
        self.start_window_manager()
        pet, pixels = self.still_picture(self.standing_pet().id)

        shown = [(x, y) for y in range(pet.height) for x in range(pet.width)
                 if self.desktop_shows(pet, pixels, x, y)]
        self.assertGreater(len(shown), pet.width * pet.height // 3, "the desktop hardly shows around the pet")
        black = [(x, y) for y in range(pet.height) for x in range(pet.width) if pixels[y][x] == BLACK]
        self.assertEqual(black, [], "a black box around the pet")


class WithCompositor(DesktopScenario):
    def test_a_click_on_a_pets_empty_corner_reaches_the_window_below(self):
        self.start_window_manager()
        pet = self.standing_pet()
        # Found on the plain desktop: xcompmgr would paint it black.
        empty, body = (points[0] for points in self.empty_and_body_points(pet.id))
        mark = self.events.mark()
        self.start_compositor()
        # The pet shows in a window of the compositor's 32-bit visual now.
        pet = self.window(self.wait_for_new_window(CAT_SIZE, since=mark, what="the pet's window for the compositor"))
        user_window = self.open_user_window_over(pet)

        self.assertEqual(self.window_at(self.at(pet.id, empty)), self.desktop.top_level_of(user_window))
        self.assertEqual(self.window_at(self.at(pet.id, body)), pet.id)
        mark = self.events.mark()
        self.desktop.click(*self.at(pet.id, empty), button=3)
        self.assertTrue(holds_for(lambda: not self.events.shown(since=mark), 1.0),
                        "a right click beside the pet opened something")


class UnderOpenbox(DesktopScenario):
    def test_the_pet_stays_on_top_takes_no_focus_and_keeps_out_of_the_taskbar(self):
        self.start_window_manager()
        pet = self.standing_pet()
        body = self.empty_and_body_points(pet.id)[1][0]
        user_window = self.open_user_window_over(pet)
        self.desktop.tool("xdotool", "windowactivate", "--sync", str(user_window))
        self.desktop.tool("xdotool", "windowraise", str(user_window))
        self.assertEqual(self.desktop.focused_window(), user_window)
        self.wait(lambda: self.window_at(self.at(pet.id, body)) == pet.id, "the pet's body above the raised window")

        # Clicked where the pet takes the pointer at that moment: the point
        # found on its picture a while ago may be clear in the pose it shows now.
        mark = self.events.mark()
        self.click_on(self.window(pet.id))
        self.wait_for_new_window(HEART_SIZE, since=mark, what="the heart of a pat")
        self.assertEqual(self.desktop.focused_window(), user_window, "the pat took the keyboard")

        self.walk_menus(self.window(pet.id), (MAIN_MENU, "Pet Info"))
        pid = str(self.program.process.pid)
        ours = lambda: [window for window in self.desktop.managed_windows()
                        if self.desktop.property(window, "_NET_WM_PID").split()[-1:] == [pid]]
        managed = self.wait(ours, "the info card to be managed")
        for window in managed:
            states = self.desktop.property(window, "_NET_WM_STATE")
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", states, f"window {window:#x}")
            self.assertIn("_NET_WM_STATE_SKIP_PAGER", states, f"window {window:#x}")
        for unmanaged in self.events.shown(CAT_SIZE) + self.events.shown(HEART_SIZE):
            self.assertNotIn(unmanaged.id, self.desktop.managed_windows())

        # The settings dialog, unlike the pets, takes the keys while it is open.
        self.walk_menus(self.window(pet.id), (MAIN_MENU, "Settings"))
        dialog = self.wait(lambda: (focused := self.desktop.focused_window()) != user_window
                           and "Pippaloo Settings" in self.desktop.property(focused, "WM_NAME") and focused,
                           "the settings dialog to take the keyboard")
        self.desktop.keys("Escape")
        self.wait_unmapped(dialog, "Escape to close the settings dialog")

        self.desktop.tool("xdotool", "set_desktop", "1")
        self.wait(lambda: self.desktop.tool("xdotool", "get_desktop").strip() == "1", "the second workspace")
        self.assertTrue(self.desktop.is_viewable(pet.id), "the pet stayed behind on the first workspace")


class WithoutWindowManager(DesktopScenario):
    def test_the_pet_climbs_over_a_new_window_but_never_over_its_own_menu(self):
        pet = self.standing_pet()
        body_points = self.empty_and_body_points(pet.id)[1]
        body = body_points[0]
        self.open_user_window_over(pet)
        self.wait(lambda: self.window_at(self.at(pet.id, body)) == pet.id, "the pet above the new window")

        menu = self.open_menu(self.window(pet.id))
        pet = self.window(pet.id)
        under_menu = [(pet.x + x, pet.y + y) for x, y in body_points
                      if menu.x + MARGIN <= pet.x + x < menu.x + menu.width - MARGIN
                      and menu.y + MARGIN <= pet.y + y < menu.y + menu.height - MARGIN]
        self.assertTrue(under_menu, f"the menu {menu} covers none of the pet {pet}")
        overlap = under_menu[0]
        self.assertEqual(self.window_at(overlap), menu.id)
        self.open_user_window(200, 200)   # maps above the menu, away from it
        self.assertTrue(holds_for(lambda: self.window_at(overlap) == menu.id, 1.0),
                        "the pet climbed over its own menu")

        self.desktop.keys("Escape")
        self.wait_unmapped(menu.id, "the menu to close")
        self.wait(lambda: self.window_at(self.at(pet.id, body)) == pet.id, "the pet back on top")
