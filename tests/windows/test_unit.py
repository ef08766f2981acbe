"""The unit tests of tests/unit, built for Windows, under Wine.

Both test programs (unit-tests.exe for the window, unit-tests-fs.exe for the
full-screen build) must pass every test but the death tests of the matrix.
Those expect the assertion report of the GNU C library
("matrica.h:110: ... Assertion `m1.dy == m2.dx' failed."); Windows' C run
time writes the same facts in its own words ("Assertion failed: m1.dy ==
m2.dx, file ...matrica.h, line 110"). So they run apart, and each must die
with exactly the report that its expectation names, in Windows' form.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
import harness as h  # noqa: E402
from wine import Wine  # noqa: E402

DEATH = "*DeathTest.*"


def run(wine, exe, workdir, name, *args):
    """Runs a test program; returns its status and output (also kept in
    workdir/name.txt). The output goes through a file: a pipe would stay open
    as long as any Wine process that inherited it."""
    path = os.path.join(workdir, name + ".txt")
    with open(path, "wb") as out:
        status = subprocess.run(wine.command(exe, *args), env=wine.env(), cwd=workdir,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                timeout=600).returncode
    with open(path, "rb") as f:
        return status, f.read().decode(errors="replace").replace("\r\n", "\n")


def check_death_tests(output, label):
    """Every death test failed only for the wording of the assertion report."""
    failed = set(re.findall(r"^\[  FAILED  \] ([^\s,]+)", output, re.M))
    ran = re.findall(r"^\[ RUN      \] (\S+)$", output, re.M)
    h.check(ran, f"{label}: no death test ran")
    blocks = re.split(r"^\[ RUN      \] ", output, flags=re.M)[1:]
    for block in blocks:
        name = block.split("\n", 1)[0].strip()
        if name not in failed:
            continue  # passed as it is: nothing platform-specific in it
        expected = re.search(r"Expected: contains regular expression \"(.*)\"\n", block)
        actual = re.search(r"Actual msg:\n\[  DEATH   \] (.*)\n", block)
        h.check("died but not with expected error" in block and expected and actual,
                f"{label}: {name} failed otherwise than by the report's wording:\n{block}")
        # The expectation names the header, the line and the condition.
        wanted = re.fullmatch(r"(\w+)\\\\\.h:(\d+): \.\*Assertion `(.*)' failed",
                              expected.group(1))
        h.check(wanted, f"{label}: {name}: unknown kind of expectation {expected.group(1)!r}")
        header, line, condition = wanted.groups()
        condition = condition.replace("\\\\", "")
        windows = (rf"Assertion failed: {re.escape(condition)}, file \S*{header}\.h, "
                   rf"line {line}")
        h.check(re.fullmatch(windows, actual.group(1).strip()),
                f"{label}: {name}: expected Windows' report of {condition!r} at "
                f"{header}.h:{line}, got {actual.group(1)!r}")
        print(f"{label}: {name} stops with {actual.group(1).strip()!r}")
    h.check(len(ran) == len(blocks), f"{label}: could not read every death test's result")


def main(args):
    with Wine() as wine:
        for name in ("unit-tests", "unit-tests-fs"):
            exe = h.program_path(args.build_dir, name + ".exe")
            workdir = os.path.join(args.artifacts, name)
            os.makedirs(workdir, exist_ok=True)

            status, output = run(wine, exe, workdir, "tests", f"--gtest_filter=-{DEATH}")
            passed = h.gtest_passed(output)
            h.check(status == 0 and passed is not None and "[  FAILED  ]" not in output,
                    f"{name}.exe under Wine: status {status}:\n{output[-3000:]}")
            print(f"{name}.exe: {passed} tests passed")

            status, output = run(wine, exe, workdir, "death-tests", f"--gtest_filter={DEATH}")
            h.check(status in (0, 1), f"{name}.exe death tests: status {status}:\n"
                                      f"{output[-3000:]}")
            check_death_tests(output, f"{name}.exe")


if __name__ == "__main__":
    h.run_test(main, __doc__)
