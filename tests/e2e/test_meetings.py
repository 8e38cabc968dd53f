"""Pets of one program see each other: two cats that open side by side and
drop to the ground meet there, each turned to the other, in their friendly
pose; the program's debug lines say who faces where, and the windows are
where the lines say."""

import re

from fixture import CAT_SIZE, GROUND_LINE, PetScenario, progression_record

MEETING = re.compile(r"🤝 Meeting pet \d+: faces (left|right) at x=(-?\d+), shows (\w+)")


class Meetings(PetScenario):
    def meeting_lines(self):
        return [match.groups() for line in self.program.stdout.lines() if (match := MEETING.search(line))]

    def test_two_cats_side_by_side_on_the_ground_meet_face_to_face(self):
        self.prepare("progression.json", progression_record(level=12, xp=4200, coins=500))
        # Mochi never walks off: the two stay where they land, in reach of each other.
        self.launch(args=("--debug", "--pet", "mochi", "--pet", "mochi"))
        first = self.wait_for_new_window(CAT_SIZE, what="the first cat")
        second = next(h.id for h in self.wait(lambda: self.events.shown(CAT_SIZE)[1:], "the second cat"))
        cats = [self.wait_resting(first), self.wait_resting(second, "the second cat to land")]

        lines = self.wait(lambda: (found := self.meeting_lines()) and len(found) >= 2 and found,
                          "both cats to meet")
        left, right = sorted(cats, key=lambda cat: cat.x)
        facing = {int(x): (side, pose) for side, x, pose in lines[:2]}
        self.assertEqual(facing, {left.x: ("right", "waiting"), right.x: ("left", "waiting")},
                         "each faces the other in the pose Mochi meets with")
        for cat in cats:
            now = self.window(cat.id)
            self.assertEqual((now.x, now.bottom), (cat.x, GROUND_LINE), "a cat that cannot walk stays put")
