"""The package installs with apt, its programs run from PATH, and purging it
leaves none of its files.

1. `apt-get install ./kolvanta_<version>_<arch>.deb`, as a school's
   administrator would; apt brings in whatever the package depends on and
   this machine lacks.
2. `kolvanta` and `kolvanta-fs`, found on PATH as /usr/bin/..., run under
   Xvfb, report every frame and end with status 0 on Escape
   (kolvanta_e2e.packaged).
3. `apt-get purge kolvanta`: every file that `dpkg -L kolvanta` listed while
   it was installed is gone, and so is every directory it listed, unless the
   directory belongs to another package or holds files of others.

The machine is restored whatever happens: the package, and any package that
apt installed along with it, are purged in a `finally` (and the harness turns
SIGTERM into an exit that runs it). The test refuses to start when kolvanta
is installed already, or when apt would upgrade other packages for it, since
it could not put those back. It needs root: without, it is skipped (77).
"""

import os
import shutil
import subprocess
import sys

import kolvanta_e2e as h
from kolvanta_e2e import packaged as p

APT = ["apt-get", "-o", "DPkg::Lock::Timeout=900", "-y", "-q"]
APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def run(argv, log=None):
    """Runs a command; returns (status, output), with the output also
    appended to `log`."""
    result = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, env=APT_ENV, text=True)
    if log:
        with open(log, "a") as f:
            f.write(f"$ {' '.join(argv)}\n{result.stdout}\n")
    return result.returncode, result.stdout


def status(package):
    """dpkg's status of a package ("install ok installed", ...), or "" when
    dpkg does not know it (never installed, or purged)."""
    code, out = run(["dpkg-query", "-W", "-f=${Status}", package])
    return out.strip() if code == 0 else ""


def packages_apt_would_install(deb, log):
    """The packages that installing `deb` would add besides kolvanta; fails
    if it would upgrade or remove any."""
    code, out = run(["apt-get", "install", "--simulate", deb], log)
    h.check(code == 0, f"apt-get install --simulate failed:\n{out}")
    added = []
    for line in out.splitlines():
        words = line.split()
        if line.startswith("Remv "):
            raise h.TestFailure(f"installing the package would remove {words[1]}")
        if not line.startswith("Inst "):
            continue
        if words[2].startswith("["):
            raise h.TestFailure(f"installing the package would upgrade {words[1]}; "
                                f"this test could not undo that")
        if words[1] != "kolvanta":
            added.append(words[1])
    return added


def purge(packages, log):
    """Purges those of `packages` that dpkg knows; fails if any remains."""
    known = [name for name in packages if status(name)]
    if not known:
        return
    code, out = run(APT + ["purge"] + known, log)
    left = [name for name in known if status(name)]
    h.check(code == 0 and not left,
            f"apt-get purge {' '.join(known)} failed (status {code}), still known to dpkg: "
            f"{left}; the machine is not restored:\n{out}")


def leftovers(listed, directories):
    """Paths of `listed` (dpkg -L while installed) still on the file system
    that the purge should have removed."""
    left = []
    for path in listed:
        if path not in directories:
            if os.path.lexists(path):
                left.append(path)
        elif os.path.isdir(path) and not os.listdir(path):
            owner, _ = run(["dpkg-query", "-S", path])
            if owner != 0:
                left.append(path + "/ (empty, and no other package's)")
    return left


def main(args):
    if os.geteuid() != 0:
        print("skipped: installing a package needs root")
        sys.exit(77)
    deb = os.path.realpath(p.deb_path())
    log = os.path.join(args.artifacts, "apt.log")
    h.check(status("kolvanta") == "",
            f"kolvanta is known to dpkg already ({status('kolvanta')}); this test installs "
            f"and purges it, so purge it first: apt-get purge kolvanta")
    added = packages_apt_would_install(deb, log)
    print(f"apt would also install: {' '.join(added) or 'nothing'}")

    try:
        code, out = run(APT + ["install", deb], log)
        h.check(code == 0, f"apt-get install {deb} failed (status {code}):\n{out}")
        h.check(status("kolvanta") == "install ok installed",
                f"after apt-get install, kolvanta's status is {status('kolvanta')!r}")
        _, out = run(["dpkg", "-L", "kolvanta"])
        listed = [line for line in out.splitlines() if line.startswith("/") and line != "/."]
        directories = {path for path in listed
                       if os.path.isdir(path) and not os.path.islink(path)}
        missing = [path for path in listed if not os.path.lexists(path)]
        h.check(not missing, f"installed, but missing: {missing}")
        for name in p.PROGRAMS:
            found = shutil.which(name)
            h.check(found == f"/usr/bin/{name}",
                    f"{name} is found on PATH as {found}, expected /usr/bin/{name} "
                    f"(another installation shadows the package's?)")
            p.runs_and_ends_on_escape(found, os.path.join(args.artifacts, name), command=[name])
    finally:
        purge(["kolvanta"] + added, log)

    left = leftovers(listed, directories)
    h.check(not left, f"after apt-get purge kolvanta these remain: {left}")
    h.check(not os.path.lexists("/usr/share/doc/kolvanta"), "/usr/share/doc/kolvanta remains")
    print(f"purged: none of the {len(listed)} listed paths remains")


if __name__ == "__main__":
    h.run_test(main, __doc__)
