"""Starting at login, set in the settings dialog: ticking the box writes the
session's autostart entry, which starts this very program, and unticking it
takes the entry away."""

import os

from fixture import CAT_SIZE, PetScenario
from themed_menu import MAIN_MENU

SETTINGS_TITLE = "Pippaloo Settings"
# From the dialog's first field, Shift+Tab goes back round past Cancel and
# Save to the last box, "Start when I log in".
TO_START_AT_LOGIN = ("shift+Tab",) * 3


def desktop_exec(program):
    """The Exec value that starts program: quoted, with what the quoting
    reserves escaped, and backslashes doubled again for the entry's string."""
    quoted = "".join("\\" + c if c in '"`$\\' else "%%" if c == "%" else c for c in program)
    return ('"' + quoted + '"').replace("\\", "\\\\")


class StartAtLogin(PetScenario):
    def test_ticking_start_when_i_log_in_writes_the_autostart_entry_and_unticking_removes_it(self):
        config_home = self.scratch / "config"
        entry = config_home / "autostart" / "pippaloo.desktop"
        program = self.launch(extra_env={"XDG_CONFIG_HOME": str(config_home)})
        pet = self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the pet window"))

        self.walk_menus(pet, (MAIN_MENU, "Settings"))
        self.toggle_start_at_login_and_save()
        self.wait(entry.exists, "the autostart entry to be written")
        lines = entry.read_text(encoding="utf-8").splitlines()
        self.assertEqual(lines[0], "[Desktop Entry]")
        self.assertIn("Exec=" + desktop_exec(os.path.realpath(self.binary)), lines)
        self.assertIs(program.read_json("preferences.json")["auto_start"], True)

        # Again, with the menu walked by keyboard: from the bottom, Close This
        # Pet and then Settings. The pointer leaves the menu first, so that
        # the keys alone say which row is current.
        menu = self.open_menu(self.wait_resting(pet.id))
        self.desktop.move_pointer(0, 0)
        self.desktop.keys("Up", "Up", "Return")
        self.wait_unmapped(menu.id, "the menu to close after choosing Settings")
        self.toggle_start_at_login_and_save()
        self.wait(lambda: not entry.exists(), "the autostart entry to be removed")
        self.assertIs(program.read_json("preferences.json")["auto_start"], False)
        self.assertTrue(program.running())

    def toggle_start_at_login_and_save(self):
        dialog = self.wait(lambda: next((window for window in self.desktop.visible_top_levels()
                                         if window.name == SETTINGS_TITLE), None), "the settings dialog to open")
        self.desktop.keys(*TO_START_AT_LOGIN, "space", "Return")
        self.wait_unmapped(dialog.id, "the settings dialog to close after Save")
