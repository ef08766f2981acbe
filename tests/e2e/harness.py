"""The toolbox of the end-to-end tests in one import: `import harness as h`.

A test starts its own X server, on a screen larger than the program's window
unless it asks otherwise, optionally with Debian's openbox as the window
manager, starts a program on it, drives it with xdotool as a person would,
reads its console report and looks at screenshots. The parts live in three
modules, by what they serve, and are all reachable from here:

- processes.py: failures and the test command line (TestFailure, check,
  run_test), the processes a test starts and ends, the servers (XServer,
  Weston), the window manager and other X clients;
- reports.py: the console report (ReportParser, Frame, collapse, describe)
  and GoogleTest's summary (gtest_passed);
- session.py: a program and its window (Session, Program, the X windows,
  Input, VirtualPointer, screenshots and Image).

Beside them, view.py says where the program draws things and checks.py holds
the checks and tables of expected values that several tests share.

Nothing is tried twice (see processes.py). A sanitizer build is judged by
the environment that ctest gives the tests (tests/CMakeLists.txt): its leak
check reads tests/lsan.supp, and a report that is left on standard error, or
the exit status it brings, fails the test like any other output there or
status. A script run by hand against such a build needs the same
variables; `ctest -R e2e:<script>` in that build sets them.
"""

from processes import *  # noqa: F401,F403
from reports import *  # noqa: F401,F403
from session import *  # noqa: F401,F403
