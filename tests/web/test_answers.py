"""The geometry in WebAssembly: the answers to the differential scenes.

The 260 000 scenes of the differential test (its own generator and seeds,
written by the desktop program differential-scenes) are answered by the
desktop build (differential-answers) and by the WebAssembly build under Node
(build-web/answers.js):
the result code, and both points, as the bits of each double and as the
report prints them. The two outputs must be identical, byte for byte, and
every kind of answer must occur among them.
"""

import os
import subprocess

import kolvanta_e2e as h
from kolvanta_e2e import answers


def main(args):
    script = os.path.join(args.build_dir, "answers.js")
    h.check(os.path.isfile(script), f"{script} is not built (scripts/web.sh --tests)")
    node = os.environ.get("KOLVANTA_NODE", "node")
    scenes_path = os.path.join(args.artifacts, "scenes.txt")
    scenes = answers.write_scenes(scenes_path)
    outputs = {}
    for name, command in (("desktop", [os.environ["KOLVANTA_ANSWERS"]]),
                          ("webassembly", [node, script])):
        with open(scenes_path, "rb") as given:
            run = subprocess.run(command, stdin=given, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=600)
        h.check(run.returncode == 0 and not run.stderr,
                f"the {name} answers ended with status {run.returncode}: "
                f"{run.stderr.decode(errors='replace')[:2000]}")
        outputs[name] = answers.lines(run.stdout, f"{name} answers")
    answers.compare(scenes, outputs["desktop"], outputs["webassembly"], "desktop", "WebAssembly")


if __name__ == "__main__":
    h.run_test(main, __doc__)
