"""The unit tests of tests/unit and the geometry's answers, built for
Windows, under Wine, against the Linux build's.

Both test programs (unit-tests.exe for the window, unit-tests-fs.exe for the
full-screen build) must pass the very tests that the Linux build's test
programs list (KOLVANTA_UNIT_TESTS, KOLVANTA_UNIT_TESTS_FS), every one by
name: a run that finds no tests, or fewer, fails. The death tests of the
matrix run apart: they expect the assertion report of the GNU C library
("matrica.h:<line>: ... Assertion `m1.dy == m2.dx' failed."), and Windows' C
run time writes the same facts in its own words ("Assertion failed: m1.dy ==
m2.dx, file ...matrica.h, line <line>"), so each must die with the report of
the condition and the header that its expectation names, in Windows' form.

Then the scenes of the differential test (its own generator and seeds,
written by the Linux program KOLVANTA_SCENES) are answered by the Linux
build (KOLVANTA_ANSWERS) and by answers.exe under Wine: the result code and
both points, as the bits of each double and as the report prints them
("%f", by the C run time that the program's report uses). The answers must
be identical byte for byte, but for Windows' CR LF line ends, and every kind
of answer must occur. Both parts share one Wine prefix.
"""

import fnmatch
import os
import re
import subprocess

import kolvanta_e2e as h
from kolvanta_e2e import answers
from kolvanta_e2e.wine import Wine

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
        # The expectation names the header and the condition.
        wanted = re.fullmatch(r"(\w+)\\\\\.h:\.\*Assertion `(.*)' failed", expected.group(1))
        h.check(wanted, f"{label}: {name}: unknown kind of expectation {expected.group(1)!r}")
        header, condition = wanted.groups()
        condition = condition.replace("\\\\", "")
        windows = (rf"Assertion failed: {re.escape(condition)}, file \S*{header}\.h, "
                   rf"line \d+")
        h.check(re.fullmatch(windows, actual.group(1).strip()),
                f"{label}: {name}: expected Windows' report of {condition!r} in "
                f"{header}.h, got {actual.group(1)!r}")
        print(f"{label}: {name} stops with {actual.group(1).strip()!r}")
    h.check(len(ran) == len(blocks), f"{label}: could not read every death test's result")


def linux_tests(program):
    """The names (Suite.Test) of the tests of a Linux test program: those
    that run with the filter -DEATH, and the death tests."""
    listing = subprocess.run([program, "--gtest_list_tests"], stdout=subprocess.PIPE,
                             check=True, timeout=120).stdout.decode()
    names, suite = set(), None
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        elif line.strip():
            names.add(suite + line.split("#")[0].strip())
    death = {n for n in names if fnmatch.fnmatchcase(n, DEATH)}
    return names - death, death


def check_same_tests(ran, expected, label):
    h.check(expected, f"{label}: the Linux build lists no tests")
    missing, extra = sorted(expected - ran), sorted(ran - expected)
    h.check(not missing and not extra,
            f"{label}: {len(ran)} tests, {len(expected)} on Linux; missing {missing[:20]}, "
            f"not on Linux {extra[:20]}")


def check_unit_tests(wine, args):
    for name, linux in (("unit-tests", "KOLVANTA_UNIT_TESTS"),
                        ("unit-tests-fs", "KOLVANTA_UNIT_TESTS_FS")):
        exe = h.program_path(args.build_dir, name + ".exe")
        workdir = os.path.join(args.artifacts, name)
        os.makedirs(workdir, exist_ok=True)

        tests, death_tests = linux_tests(os.environ[linux])
        status, output = run(wine, exe, workdir, "tests", f"--gtest_filter=-{DEATH}")
        passed = h.gtest_passed(output)
        h.check(status == 0 and passed is not None and "[  FAILED  ]" not in output,
                f"{name}.exe under Wine: status {status}:\n{output[-3000:]}")
        check_same_tests(set(re.findall(r"^\[       OK \] (\S+) \(", output, re.M)),
                         tests, f"{name}.exe")
        print(f"{name}.exe: {passed} tests passed, as on Linux")

        status, output = run(wine, exe, workdir, "death-tests", f"--gtest_filter={DEATH}")
        h.check(status in (0, 1), f"{name}.exe death tests: status {status}:\n"
                                  f"{output[-3000:]}")
        check_death_tests(output, f"{name}.exe")
        check_same_tests(set(re.findall(r"^\[ RUN      \] (\S+)$", output, re.M)),
                         death_tests, f"{name}.exe death tests")


def check_answers(wine, args):
    exe = h.program_path(args.build_dir, "answers.exe")
    workdir = os.path.join(args.artifacts, "answers")
    os.makedirs(workdir, exist_ok=True)
    scenes_path = os.path.join(workdir, "scenes.txt")
    scenes = answers.write_scenes(scenes_path)
    outputs = {}
    for name, command, env in (("linux", [os.environ["KOLVANTA_ANSWERS"]], None),
                               ("windows", wine.command(exe), wine.env())):
        # Files, not pipes: a pipe stays open as long as any Wine process
        # that inherited it.
        path = os.path.join(workdir, name + ".txt")
        with open(scenes_path, "rb") as given, open(path, "wb") as out, \
                open(os.path.join(workdir, name + ".stderr"), "wb") as errors:
            status = subprocess.run(command, env=env, cwd=workdir, stdin=given, stdout=out,
                                    stderr=errors, timeout=600).returncode
        with open(path, "rb") as f:
            outputs[name] = f.read()
        h.check(status == 0, f"the {name} answers ended with status {status}")
    linux, windows = outputs["linux"], outputs["windows"]
    h.check(windows.count(b"\r\n") == windows.count(b"\n"),
            "the Windows answers' lines do not all end with CR LF")
    linux = answers.lines(linux, "Linux answers")
    windows = answers.lines(windows.replace(b"\r\n", b"\n"), "Windows answers")
    answers.compare(scenes, linux, windows, "Linux", "Windows")


def main(args):
    with Wine() as wine:
        check_unit_tests(wine, args)
        check_answers(wine, args)


if __name__ == "__main__":
    h.run_test(main, __doc__)
