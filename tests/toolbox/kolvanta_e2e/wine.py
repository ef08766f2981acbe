"""Wine for the tests of the Windows build: a private prefix, made for one
test script and removed after it.

    with Wine() as wine:
        subprocess.run(wine.command(exe), env=wine.env())   # a Windows program
        wine.end_processes()                                # between two X servers

Entering sets the Wine variables in this process's environment too, so that
the harness's Program and Session pass them to the programs they start.
The prefix is 64-bit only and asks for no Mono or Gecko (WINEDLLOVERRIDES).
Wine reports its errors, and only those (WINEDEBUG), on the standard error
of the program it runs, as lines like "0024:err:module:import_dll ...":
MESSAGE matches them, for Program's runtime_lines. Only the processes of
this prefix are ever ended, through its own wineserver.

Debian's wine64 runs without Wine's preloader: its loader sits at a fixed
address just below the 2 GiB that Windows keeps for the shared user data
(0x7ffe0000), and the kernel puts its heap at a random place above the
loader, within a gigabyte. Where that heap covers the shared user data,
Wine cannot start ("failed to map the shared user data: c0000018"), and
a start now and then fails by chance. So every Wine process runs with the
address space unrandomized (setarch -R): its heap then starts right after
the loader, the same at every start.
"""

import os
import shutil
import subprocess
import tempfile


def _tool(name, fallback):
    path = shutil.which(name) or fallback
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"{name} is not installed (scripts/windows.sh --tests installs Wine)")
    return path


# A line of Wine's own on standard error: a debug message (thread id, class,
# channel). Its loader's messages ("wine: Unhandled page fault ...") are not
# among them: they say that the program crashed.
MESSAGE = r"[0-9a-f]{4,}:(err|warn|fixme|trace):"


class Wine:
    def __init__(self):
        self.wine64 = _tool("wine64", "/usr/lib/wine/wine64")
        self.wineserver = _tool("wineserver", "/usr/lib/wine/wineserver")
        self.prefix = None
        self._saved = {}

    def variables(self):
        return {"WINEPREFIX": self.prefix, "WINEARCH": "win64", "WINEDEBUG": "fixme-all,err+all",
                "WINEDLLOVERRIDES": "mscoree,mshtml="}

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env.update(self.variables())
        return env

    def command(self, exe, *args):
        """The command line that runs a Windows program."""
        return ["setarch", "-R", self.wine64, exe, *args]

    def __enter__(self):
        self.prefix = tempfile.mkdtemp(prefix="kolvanta-wine-")
        for key, value in self.variables().items():
            self._saved[key] = os.environ.get(key)
            os.environ[key] = value
        # The prefix is made without a display (nothing of it is shown), and
        # its processes end with it: Wine's desktop process, started by the
        # first program that opens a window, takes that program's display.
        env = self.env()
        env.pop("DISPLAY", None)
        try:
            subprocess.run(self.command("wineboot", "--init"), env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300,
                           check=True)
            self.end_processes()
        except BaseException:
            self.__exit__()
            raise
        return self

    def end_processes(self):
        """Ends every process of this prefix and its wineserver, and waits for
        that: call it between programs on different X servers, since Wine's
        desktop process stays on the display of the program that started it."""
        subprocess.run([self.wineserver, "-k"], env=self.env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        subprocess.run([self.wineserver, "-w"], env=self.env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def __exit__(self, *_):
        try:
            self.end_processes()
        finally:
            for key, value in self._saved.items():
                if value is None:
                    os.environ.pop(key, None)
                else:
                    os.environ[key] = value
            shutil.rmtree(self.prefix, ignore_errors=True)
