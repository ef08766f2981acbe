"""The package's programs run from its files alone.

The package is unpacked with `dpkg-deb -x` into a temporary root (nothing is
installed); /usr/bin/kolvanta and /usr/bin/kolvanta-fs from there run under
Xvfb, report every frame and end with status 0 on Escape
(kolvanta_e2e.packaged). The libraries they need are this machine's, which
the build needs as well.
"""

import os
import subprocess

import kolvanta_e2e as h
from kolvanta_e2e import packaged as p


def main(args):
    deb = p.deb_path()
    root = os.path.join(args.artifacts, "root")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    for name in p.PROGRAMS:
        path = os.path.join(root, "usr", "bin", name)
        h.check(os.access(path, os.X_OK), f"the package has no program /usr/bin/{name}")
        p.runs_and_ends_on_escape(path, os.path.join(args.artifacts, name))


if __name__ == "__main__":
    h.run_test(main, __doc__)
