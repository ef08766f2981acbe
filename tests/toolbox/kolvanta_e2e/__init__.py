"""The toolbox of Kolvanta's tests, in one import: `import kolvanta_e2e as h`.

A test starts its own X server, on a screen larger than the program's window
unless it asks otherwise, optionally with Debian's openbox as the window
manager, starts a program on it, drives it with xdotool as a person would,
reads its console report and looks at screenshots. The names below come
from three modules, by what they serve:

- processes: failures and the test command line (TestFailure, check,
  run_test), the processes a test starts and ends, the servers (XServer,
  XorgServer, Weston), the window manager and other X clients;
- reports: the console report (ReportParser, Frame, collapse, describe)
  and GoogleTest's summary (gtest_passed);
- session: a program and its window (Session, Program, the X windows,
  Input, VirtualPointer, screenshots and Image).

Beside them, imported by name where a test needs them:

- view: where the program draws things;
- checks: the checks and tables of expected values that several tests share;
- demo_model: the demonstration's reports, worked out frame by frame;
- answers: the differential scenes' answers of two builds, compared byte
  for byte;
- packaged: the Debian package under test and a packaged program's run;
- wine: a private Wine prefix, for the Windows build's tests.

The browser tests' toolbox, kolvanta_web, stands beside this package and
builds on it. Both are found on PYTHONPATH, which ctest sets to the folder
that holds them (kolvanta_script_test in cmake/KolvantaTests.cmake); a
script run by hand needs the same (docs/testing.md).

Nothing is tried twice (see processes.py). A sanitizer build is judged by
the environment that ctest gives the tests (tests/CMakeLists.txt): its leak
check reads tests/lsan.supp, and a report that is left on standard error, or
the exit status it brings, fails the test like any other output there or
status. A script run by hand against such a build needs the same
variables; `ctest -R e2e:<script>` in that build sets them.
"""

from kolvanta_e2e.processes import (XORG_CONFIG, HarnessError, TestFailure, Weston,
                                    WindowManager, XConnection, XorgServer, XServer, check,
                                    cleanup, program_path, register, run_test, start_client,
                                    stop_process, unregister, unused_display, wait_until, x_tool)
from kolvanta_e2e.reports import (Frame, ReportError, ReportParser, collapse,
                                  describe, gtest_passed, parse_report)
from kolvanta_e2e.session import (ENDINGS, Image, Input, Program, Session,
                                  VirtualPointer, colour_near, focus_window, frame_extents,
                                  keyboard_repeat, launch, letterbox, list_windows, screenshot,
                                  send_close_request, set_keyboard_repeat, viewable_window,
                                  wait_for_window, window_info, window_rect, window_title)

__all__ = [
    "XORG_CONFIG",
    "HarnessError",
    "TestFailure",
    "Weston",
    "WindowManager",
    "XConnection",
    "XorgServer",
    "XServer",
    "check",
    "cleanup",
    "program_path",
    "register",
    "run_test",
    "start_client",
    "stop_process",
    "unregister",
    "unused_display",
    "wait_until",
    "x_tool",
    "Frame",
    "ReportError",
    "ReportParser",
    "collapse",
    "describe",
    "gtest_passed",
    "parse_report",
    "ENDINGS",
    "Image",
    "Input",
    "Program",
    "Session",
    "VirtualPointer",
    "colour_near",
    "focus_window",
    "frame_extents",
    "keyboard_repeat",
    "launch",
    "letterbox",
    "list_windows",
    "screenshot",
    "send_close_request",
    "set_keyboard_repeat",
    "viewable_window",
    "wait_for_window",
    "window_info",
    "window_rect",
    "window_title",
]
