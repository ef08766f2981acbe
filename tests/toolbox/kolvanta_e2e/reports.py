"""Reading Kolvanta's console report: each frame prints one of three messages.

`ReportParser` turns the text into `Frame`s as it arrives and accepts
nothing else; `collapse` gives the run-length form of a sequence of kinds,
and `describe` a frame's message on one line, for failure messages.

Beside it, `gtest_passed` reads the summary of a GoogleTest program: the
unit tests, wherever they run (Node, Wine).
"""

import re
from collections import namedtuple

from kolvanta_e2e.processes import TestFailure

Frame = namedtuple("Frame", "kind points text")
Frame.__doc__ = """One frame's report: kind is "none", "point" or "piece"; points
is a tuple of (x, y, z) float tuples (empty, one or two); text is the message."""

_NUM = r"(-?[0-9]+\.[0-9]{6})"
_TRIPLE = rf"\({_NUM}, {_NUM}, {_NUM}\)"
_HEAD_NONE = "Nema preseka!\n"
_HEAD_POINT = "Presek je tacka:\n"
_HEAD_SEGMENT = "Presek je duz:\n"
_LINE_POINT = re.compile(rf"{_TRIPLE}\n")
_LINE_SEGMENT = re.compile(rf"{_TRIPLE} -> {_TRIPLE}\n")


class ReportError(TestFailure):
    """The console held something other than the three report messages."""


class ReportParser:
    """Incremental parser of the per-frame console report.

    Accepts exactly "Nema preseka!\\n", "Presek je tacka:\\n(x, y, z)\\n" and
    "Presek je duz:\\n(x, y, z) -> (x, y, z)\\n", each number written as %f
    writes a finite double (optional minus, digits, point, six digits).
    Anything else, nan and inf included, raises ReportError. A message cut
    short at the end of the text is kept until more text arrives.

    With crlf=True (a Windows program's console) every line must end with
    "\r\n" instead, and a bare "\n" is an error."""

    def __init__(self, crlf=False):
        self.rest = ""
        self.offset = 0  # characters consumed so far, for error messages
        self.crlf = crlf
        self._cr = ""  # a "\r" at the end of the text fed so far

    def _lines(self, text):
        """Text with "\r\n" line ends turned into "\n" (crlf only)."""
        if not self.crlf:
            return text
        text = self._cr + text
        self._cr = "\r" if text.endswith("\r") else ""
        if self._cr:
            text = text[:-1]
        if re.search(r"(?<!\r)\n", text):
            raise ReportError(f"a line ends with a bare \\n after character {self.offset}: "
                              f"{text[:80]!r}")
        return text.replace("\r\n", "\n")

    def feed(self, text):
        """Adds text and returns the list of Frames it completes."""
        self.rest += self._lines(text)
        frames = []
        while self.rest:
            frame, used = self._one()
            if frame is None:
                break
            frames.append(frame)
            self.rest = self.rest[used:]
            self.offset += used
        return frames

    def _fail(self, why):
        raise ReportError(f"{why} at character {self.offset}: {self.rest[:80]!r}")

    def _one(self):
        rest = self.rest
        for head, line in ((_HEAD_NONE, None), (_HEAD_POINT, _LINE_POINT),
                           (_HEAD_SEGMENT, _LINE_SEGMENT)):
            if rest.startswith(head):
                if line is None:
                    return Frame("none", (), head), len(head)
                end = rest.find("\n", len(head))
                if end < 0:
                    return None, 0  # second line not complete yet
                match = line.fullmatch(rest, len(head), end + 1)
                if match is None:
                    self._fail("malformed coordinates")
                values = [float(v) for v in match.groups()]
                points = tuple(tuple(values[i:i + 3]) for i in range(0, len(values), 3))
                kind = "point" if line is _LINE_POINT else "piece"
                return Frame(kind, points, rest[:end + 1]), end + 1
            if head.startswith(rest):
                return None, 0  # first line not complete yet
        self._fail("unexpected console output")

    def finish(self):
        """Checks that no partial message is left (call after a normal exit)."""
        if self.rest or self._cr:
            self._fail("incomplete message at the end")


def parse_report(text):
    """Parses a complete report (the browser's #report, say) into Frames."""
    parser = ReportParser()
    frames = parser.feed(text)
    parser.finish()
    return frames


def collapse(kinds):
    """Run-length form of a sequence: [(kind, count), ...]."""
    runs = []
    for kind in kinds:
        if runs and runs[-1][0] == kind:
            runs[-1][1] += 1
        else:
            runs.append([kind, 1])
    return [tuple(r) for r in runs]


def describe(frame):
    """A frame's message on one line."""
    return frame.text.replace("\n", " | ")


def gtest_passed(output):
    """How many tests GoogleTest's summary line "[  PASSED  ] N tests." in
    output says passed, or None where there is no such line."""
    passed = re.search(r"^\[  PASSED  \] (\d+) tests?\.$", output, re.M)
    return int(passed.group(1)) if passed else None
