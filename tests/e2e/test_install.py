"""The installed program: what `cmake --install` lays out, and a pet that
finds its pictures under its prefix whatever folder it is started from."""

import configparser
import json
import struct
import subprocess
import unittest

from fixture import CAT_SIZE, PetScenario

ICON_SIZES = (32, 64, 128, 256)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
IDLE_SHEET = "sprites/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual/Idle.png"


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != PNG_SIGNATURE or header[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG picture")
    return struct.unpack(">II", header[16:24])


class InstalledProgram(PetScenario):
    def setUp(self):
        if not self.build_dir:
            raise unittest.SkipTest("no build folder given to install from (--build-dir)")
        super().setUp()
        self.prefix = self.scratch / "prefix"
        result = subprocess.run([self.cmake or "cmake", "--install", str(self.build_dir), "--prefix",
                                 str(self.prefix)], capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, f"cmake --install failed:\n{result.stdout}{result.stderr}")

    def test_the_prefix_holds_the_program_its_pictures_a_launcher_entry_and_icons(self):
        self.assertTrue((self.prefix / "bin" / "pippaloo").is_file())
        self.assertTrue((self.prefix / "share" / "pippaloo" / IDLE_SHEET).is_file())

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.prefix / "share" / "applications" / "pippaloo.desktop", encoding="utf-8")
        launcher = entry["Desktop Entry"]
        self.assertEqual((launcher["Type"], launcher["Exec"], launcher["Icon"]),
                         ("Application", "pippaloo", "pippaloo"))

        for size in ICON_SIZES:
            icon = self.prefix / "share" / "icons" / "hicolor" / f"{size}x{size}" / "apps" / "pippaloo.png"
            self.assertEqual(png_size(icon), (size, size), icon)

        # GNOME Shell reads the extension from the prefix's share folder, and
        # the program keeps both styles to put one in the user's own.
        uuid = "pippaloo-windows@pippaloo.github.io"
        extension_folders = [self.prefix / "share" / "gnome-shell" / "extensions" / uuid,
                             *(self.prefix / "share" / "pippaloo" / "gnome-shell" / style / uuid
                               for style in ("imports", "module"))]
        for folder in extension_folders:
            metadata = json.loads((folder / "metadata.json").read_text(encoding="utf-8"))
            self.assertEqual(metadata["uuid"], uuid, folder)
            self.assertTrue((folder / "extension.js").is_file(), folder)

    def test_the_installed_pet_finds_its_pictures_from_any_working_folder(self):
        elsewhere = self.scratch / "elsewhere"
        elsewhere.mkdir()
        # With diagnostics on, every animation it loads and every one it misses is printed.
        program = self.launch(cwd=elsewhere, binary=self.prefix / "bin" / "pippaloo",
                              extra_env={"PIPPALOO_DEBUG": "1"})
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the installed pet's window"))
        program.wait_for_line("✅ Loaded animation: idle from Idle.png", 10)
        missing = [line for line in program.stdout.lines() if "not found" in line.lower()]
        self.assertEqual(missing, [])
