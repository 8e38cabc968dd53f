#!/usr/bin/env python3
"""The Debian package as a user gets it: made with cpack from a build folder,
unpacked with dpkg-deb into a scratch folder, its files and control fields
read, lintian's verdict taken, and the unpacked program started from another
folder on a private X server, where it must find its pictures.

    test_package.py --build-dir DIR [--cmake CMAKE] [--cpack CPACK] [-k PATTERN ...]

Exits 0 when every check passed, 1 when one failed, and 77 (reported as
skipped) when dpkg-deb, lintian or Xvfb is not installed."""

import argparse
import configparser
import gzip
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]
# The whole-program checks' X server, program runner and install helpers.
sys.path.insert(0, str(SOURCE_DIR / "tests" / "e2e"))

from desktop import end_every_process  # noqa: E402
from fixture import CAT_SIZE, PetScenario  # noqa: E402
from test_install import ICON_SIZES, IDLE_SHEET, png_size  # noqa: E402

REQUIRED_TOOLS = ["dpkg-deb", "lintian", "Xvfb"]
SKIPPED = 77
STEP_TIMEOUT = 300
PROGRAM = "usr/games/pippaloo"   # Debian's place for the programs of its games section
DATA = Path("usr/share")
# The libraries the program is linked with, which dpkg-shlibdeps must name.
# The packages of the libraries the program links, by the Qt it was built with.
LINKED_PACKAGES = {
    5: {"libc6", "libstdc++6", "libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5network5"},
    6: {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6"},
}


def run(args, **options):
    """Runs a step of making or reading the package; a failed step fails the
    check with what the tool said."""
    result = subprocess.run([str(arg) for arg in args], capture_output=True, text=True,
                            timeout=STEP_TIMEOUT, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, args))} failed ({result.returncode}):\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


class Package:
    """One .deb made from the build folder, and the folder it was unpacked into."""

    def __init__(self, build_dir, cmake, cpack, scratch):
        # cpack packs what the build left, so the build is brought up to date
        # first: a no-op after a full build, never a stale or missing file.
        run([cmake, "--build", build_dir])
        output = scratch / "cpack"
        run([cpack, "-G", "DEB", "-B", output], cwd=build_dir)
        debs = list(output.glob("pippaloo_*.deb"))
        if len(debs) != 1:
            raise AssertionError(f"cpack should make one pippaloo_*.deb, made {debs}")
        self.deb = debs[0]
        self.root = scratch / "root"
        run(["dpkg-deb", "-x", self.deb, self.root])

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).strip()

    def path(self, relative):
        return self.root / relative

    def read_gzipped(self, relative):
        return gzip.decompress(self.path(relative).read_bytes()).decode("utf-8")


def depended_packages(depends):
    """The package names of a Depends field: `a (>= 1), b | c` gives a, b, c."""
    return {re.split(r"[\s(]", choice.strip())[0] for choice in re.split(r"[,|]", depends) if choice.strip()}


class PackageCheck(unittest.TestCase):
    qt_major = None   # set by main
    package = None   # made once by the runner for every check

    @property
    def version(self):
        return self.package.field("Version")


class PackageContents(PackageCheck):
    def test_the_program_and_its_pictures_sit_where_the_program_looks_for_them(self):
        program = self.package.path(PROGRAM)
        self.assertTrue(os.access(program, os.X_OK), f"{PROGRAM} is not an executable program")
        # Beside the program or in ../share/pippaloo from it.
        pictures = program.parent / ".." / "share" / "pippaloo"
        self.assertTrue((pictures / IDLE_SHEET).is_file(), f"{IDLE_SHEET} is not in {pictures}")
        self.assertEqual(run([program, "--version"]).strip(), f"pippaloo {self.version}")

    def test_the_gnome_shell_extension_sits_where_the_shell_reads_extensions(self):
        uuid = "pippaloo-windows@pippaloo.github.io"
        extension = self.package.path(DATA / "gnome-shell" / "extensions" / uuid)
        metadata = json.loads((extension / "metadata.json").read_text(encoding="utf-8"))
        self.assertEqual(metadata["uuid"], uuid)
        self.assertIn("makeWindowListPusher", (extension / "extension.js").read_text(encoding="utf-8"))

    def test_the_launcher_entry_starts_the_program_and_has_its_icons(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.package.path(DATA / "applications" / "pippaloo.desktop"), encoding="utf-8")
        launcher = entry["Desktop Entry"]
        # By its full path: /usr/games is not on every PATH (root's, for one).
        self.assertEqual(launcher["Exec"], f"/{PROGRAM}")
        for size in ICON_SIZES:
            icon = self.package.path(DATA / "icons" / "hicolor" / f"{size}x{size}" / "apps" / f"{launcher['Icon']}.png")
            self.assertEqual(png_size(icon), (size, size), icon)

    def test_the_metainfo_names_the_launcher_entry_and_the_readmes_screenshots(self):
        metainfo_files = list(self.package.path(DATA / "metainfo").glob("*.metainfo.xml"))
        self.assertEqual(len(metainfo_files), 1, metainfo_files)
        component = ElementTree.parse(metainfo_files[0]).getroot()
        self.assertEqual(f"{component.findtext('id')}.metainfo.xml", metainfo_files[0].name)
        launchable = component.findtext("launchable[@type='desktop-id']")
        self.assertTrue(self.package.path(DATA / "applications" / launchable).is_file(), launchable)
        self.assertEqual(component.find("releases/release").get("version"), self.version)

        homepage = self.package.field("Homepage")
        self.assertEqual(component.findtext("url[@type='homepage']"), homepage)
        for image in component.iterfind("screenshots/screenshot/image"):
            self.assertTrue(image.text.startswith(homepage + "/"), image.text)
            in_the_source = image.text[len(homepage) + 1:]
            self.assertTrue((SOURCE_DIR / in_the_source).is_file(), f"{in_the_source} is not in the source tree")

    def test_the_copyright_changelog_and_manual_page_are_there(self):
        docs = DATA / "doc" / "pippaloo"
        self.assertIn("Pippaloo developers", self.package.path(docs / "copyright").read_text(encoding="utf-8"))
        changelog = self.package.read_gzipped(docs / "changelog.gz")
        self.assertTrue(changelog.startswith(f"pippaloo ({self.version}) "), changelog)

        manual = self.package.read_gzipped(DATA / "man" / "man6" / "pippaloo.6.gz").replace("\\-", "-")
        options = set(re.findall(r"^\s+(?:-\w, )?(--[\w-]+)", run([self.package.path(PROGRAM), "--help"]),
                                 re.MULTILINE))
        self.assertIn("--help", options)
        self.assertEqual([option for option in sorted(options) if option not in manual], [],
                         "options the manual page leaves out")


class PackageControl(PackageCheck):
    def test_the_control_fields_describe_the_package(self):
        self.assertEqual(self.package.field("Package"), "pippaloo")
        self.assertTrue(self.package.deb.name.startswith(f"pippaloo_{self.version}_"), self.package.deb.name)
        self.assertEqual((self.package.field("Section"), self.package.field("Priority")), ("games", "optional"))
        self.assertRegex(self.package.field("Maintainer"), r"^[^<>]+ <[^<>@]+@[^<>@]+>$")
        summary, *long_description = self.package.field("Description").splitlines()
        self.assertTrue(summary and long_description, "a summary and a longer description")

    def test_an_emoji_font_is_recommended_not_required(self):
        self.assertIn("fonts-noto-color-emoji", depended_packages(self.package.field("Recommends")))
        self.assertNotIn("fonts-noto-color-emoji", depended_packages(self.package.field("Depends")))

    def test_the_dependencies_name_the_linked_libraries(self):
        named = depended_packages(self.package.field("Depends"))
        expected = LINKED_PACKAGES[self.qt_major]
        self.assertEqual(expected - named, set(), f"Depends: {self.package.field('Depends')}")

    def test_lintian_reports_no_errors(self):
        result = subprocess.run(["lintian", str(self.package.deb)], capture_output=True, text=True,
                                timeout=STEP_TIMEOUT)
        errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], result.stdout + result.stderr)


class UnpackedProgram(PetScenario):
    package = None

    def test_the_unpacked_pet_finds_its_pictures_from_another_folder(self):
        elsewhere = self.scratch / "elsewhere"
        elsewhere.mkdir()
        # With diagnostics on, every animation it loads and every one it misses is printed.
        program = self.launch(cwd=elsewhere, binary=self.package.path(PROGRAM), extra_env={"PIPPALOO_DEBUG": "1"})
        self.wait_resting(self.wait_for_new_window(CAT_SIZE, what="the unpacked pet's window"))
        program.wait_for_line("✅ Loaded animation: idle from Idle.png", 10)
        missing = [line for line in program.stdout.lines() if "not found" in line.lower()]
        self.assertEqual(missing, [])


def stop_on_signal(signum, _frame):
    end_every_process()
    os._exit(128 + signum)


def main(argv):
    parser = argparse.ArgumentParser(description="Makes the Debian package and checks it.")
    parser.add_argument("--build-dir", required=True, help="the build folder cpack packs")
    parser.add_argument("--cmake", default="cmake", help="the cmake program that builds it")
    parser.add_argument("--cpack", default="cpack", help="the cpack program that packs it")
    parser.add_argument("--qt-major", type=int, choices=sorted(LINKED_PACKAGES), required=True,
                        help="the Qt major version the build uses")
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="run only the checks whose names contain this text")
    arguments = parser.parse_args(argv[1:])
    missing = [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (scripts/setup installs them)")
        return SKIPPED
    for stop_signal in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(stop_signal, stop_on_signal)

    with tempfile.TemporaryDirectory(prefix="pippaloo-package-") as scratch:
        try:
            package = Package(arguments.build_dir, arguments.cmake, arguments.cpack, Path(scratch))
        except AssertionError as failure:
            print(failure)
            return 1
        print(f"{package.deb.name}: {package.deb.stat().st_size} bytes")
        PackageCheck.package = UnpackedProgram.package = package
        PackageCheck.qt_major = arguments.qt_major
        loader = unittest.TestLoader()
        if arguments.patterns:
            loader.testNamePatterns = [f"*{pattern}*" for pattern in arguments.patterns]
        suite = unittest.TestSuite(loader.loadTestsFromTestCase(case)
                                   for case in (PackageContents, PackageControl, UnpackedProgram))
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
