"""The answers of two builds to the differential scenes, compared byte for
byte: the desktop build's against the WebAssembly build's
(tests/web/test_answers.py) and the Windows build's (tests/windows/test_unit.py).

The scenes, one a line, are written by the desktop program differential-
scenes (KOLVANTA_SCENES), from the differential test's own generator and
seeds; each build answers every line (tests/answers/answers.cpp) with the
result code, 0, 1 or 2, and both points, as the bits of each double and as
the report prints them. The two outputs must be the same lines, as many as
there are scenes, at least 260 000, and every result code must occur among
them. How each build is run is its test's own.
"""

import os
import subprocess

import kolvanta_e2e as h

CODES = (b"0", b"1", b"2")


def write_scenes(path):
    """The scenes written to `path` by KOLVANTA_SCENES; returns their lines."""
    with open(path, "wb") as f:
        subprocess.run([os.environ["KOLVANTA_SCENES"]], stdout=f, check=True, timeout=600)
    with open(path, "rb") as f:
        return lines(f.read(), "scenes")


def lines(output, name):
    """The lines of `output` without their line ends; the last must end too."""
    h.check(output == b"" or output.endswith(b"\n"), f"the {name}' last line has no end")
    return output.split(b"\n")[:-1]


def compare(scenes, native, other, native_name, other_name):
    """`native`'s answers (the lines of the desktop's differential-answers)
    against `other`'s, line by line, for the lines of `scenes`."""
    counts = (sum(1 for a in native if a.startswith(code + b" ")) for code in CODES)
    print(f"{len(scenes)} scenes; results 0/1/2: " + "/".join(str(n) for n in counts))
    h.check(len(scenes) >= 260000 and len(native) == len(scenes),
            f"{len(scenes)} scenes, {len(native)} {native_name} answers")
    for number, (a, b) in enumerate(zip(native, other)):
        h.check(a == b, f"scene {number} ({scenes[number].decode()}): the {native_name} build "
                        f"answers\n  {a.decode()}\nthe {other_name} build\n  {b.decode()}")
    h.check(len(other) == len(native), f"{len(other)} {other_name} answers for {len(scenes)} scenes")
    for code in CODES:
        h.check(any(a.startswith(code + b" ") for a in native), f"no scene answered {code.decode()}")
