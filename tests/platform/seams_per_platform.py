#!/usr/bin/env python3
"""Every seam that the build picks per platform is defined exactly once in
what each platform builds: a platform whose choice leaves one out would not
link there, and one that defines it twice would not link either. Reads the
lists of sources the build wrote for each platform (one path a line).

    seams_per_platform.py LISTS_FOLDER KIND [KIND ...]"""

import re
import sys
from pathlib import Path

# A seam, and how its definition begins (a line that opens the body, not a
# declaration ending with a semicolon).
SEAMS = {
    "the window system": r"template <> WindowSystem \*&seam_slot<WindowSystem>\(\)",
    "the window lister": r"WindowLister &system_window_lister\(\)",
    "the word on the window source": r"void report_window_source\(bool \w+\)",
    "start at login": r"Autostart &system_autostart\(\)",
    "reading a stored file": r"FileRead read_regular_file\(const QString &\w+, qint64 \w+\)",
    "the termination signals": r"void quit_on_termination_signals\(\)",
    "the clock": r"template <> Clock \*&seam_slot<Clock>\(\)",
    "the desktop": r"template <> Desktop \*&seam_slot<Desktop>\(\)",
    "the idle time": r"IdleTime &system_idle_time\(\)",
}


def definitions(sources, pattern):
    found = []
    expression = re.compile(r"^\s*" + pattern + r"\s*(\{.*)?$")
    for source in sources:
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            if expression.match(line):
                found.append(f"{source.name}:{number}")
    return found


def main(argv):
    folder, kinds = Path(argv[1]), argv[2:]
    problems = []
    for kind in kinds:
        listed = (folder / f"{kind}.txt").read_text(encoding="utf-8").split("\n")
        sources = [Path(line) for line in listed if line.endswith(".cpp")]
        if not sources:
            problems.append(f"{kind}: no sources listed")
        for seam, pattern in SEAMS.items():
            found = definitions(sources, pattern)
            if len(found) != 1:
                problems.append(f"{kind}: {seam} is defined {len(found)} times {found}")
    for problem in problems:
        print(problem)
    checked = len(kinds) * len(SEAMS)
    print(f"{checked - len(problems)} passed, {len(problems)} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
