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


def main(args):
    script = os.path.join(args.build_dir, "answers.js")
    h.check(os.path.isfile(script), f"{script} is not built (scripts/web.sh --tests)")
    node = os.environ.get("KOLVANTA_NODE", "node")
    scenes_path = os.path.join(args.artifacts, "scenes.txt")
    with open(scenes_path, "wb") as f:
        subprocess.run([os.environ["KOLVANTA_SCENES"]], stdout=f, check=True, timeout=600)
    outputs = {}
    for name, command in (("desktop", [os.environ["KOLVANTA_ANSWERS"]]),
                          ("webassembly", [node, script])):
        with open(scenes_path, "rb") as scenes:
            run = subprocess.run(command, stdin=scenes, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=600)
        h.check(run.returncode == 0 and not run.stderr,
                f"the {name} answers ended with status {run.returncode}: "
                f"{run.stderr.decode(errors='replace')[:2000]}")
        outputs[name] = run.stdout
    desktop, wasm = outputs["desktop"].split(b"\n"), outputs["webassembly"].split(b"\n")
    with open(scenes_path, "rb") as f:
        scenes = f.read().split(b"\n")
    count = len(scenes) - 1
    print(f"{count} scenes; results 0/1/2: "
          + "/".join(str(sum(1 for a in desktop if a.startswith(c))) for c in (b"0", b"1", b"2")))
    h.check(count >= 260000 and len(desktop) == count + 1,
            f"{count} scenes, {len(desktop) - 1} desktop answers")
    for number, (a, b) in enumerate(zip(desktop, wasm)):
        h.check(a == b, f"scene {number} ({scenes[number].decode()}): the desktop answers\n  "
                        f"{a.decode()}\nthe WebAssembly build\n  {b.decode()}")
    h.check(len(desktop) == len(wasm), f"{len(wasm) - 1} WebAssembly answers for {count} scenes")
    for code in (b"0", b"1", b"2"):
        h.check(any(a.startswith(code + b" ") for a in desktop), f"no scene answered {code}")


if __name__ == "__main__":
    h.run_test(main, __doc__)
