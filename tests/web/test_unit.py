"""The unit tests of tests/unit and tests/web/unit, built with emscripten,
under Node.

build-web/unit-tests.js (scripts/web.sh --tests) holds every unit test of
the program but the desktop window layer's own (that layer is not in the
browser build), and the tests of the browser's window and GL 1 layers. All
must pass. GoogleTest has no death tests where there is no fork, so the
matrix's death tests are reported as skipped by it and run on the desktop
only; the test checks that nothing else is left out.
"""

import os
import re
import subprocess

import kolvanta_e2e as h


def main(args):
    script = os.path.join(args.build_dir, "unit-tests.js")
    h.check(os.path.isfile(script), f"{script} is not built (scripts/web.sh --tests)")
    node = os.environ.get("KOLVANTA_NODE", "node")
    run = subprocess.run([node, script], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=600)
    output = run.stdout.decode(errors="replace")
    with open(os.path.join(args.artifacts, "unit-tests.txt"), "w") as f:
        f.write(output)
    summary = re.search(r"^\[==========\] (\d+) tests? from \d+ test suites? ran", output, re.M)
    passed = h.gtest_passed(output)
    print(summary.group(0) if summary else output[-2000:])
    h.check(run.returncode == 0, f"the unit tests failed under Node (status {run.returncode}):\n"
                                 f"{output[-4000:]}")
    h.check(summary and passed is not None and passed >= 100,
            f"expected well over 100 tests to pass, the summary says "
            f"{summary.group(0) if summary else 'nothing'}")
    h.check("WebLayers" in output and "GlOneLayer" in output,
            "the tests of the browser's window and GL 1 layers did not run")
    skipped = set(re.findall(r"^\[  SKIPPED \] ([A-Za-z_][\w/.]*)", output, re.M))
    h.check(all("DeathTest" in name for name in skipped),
            f"tests other than death tests were skipped: {sorted(skipped)}")


if __name__ == "__main__":
    h.run_test(main, __doc__)
