"""The readers of outside text under libFuzzer, AddressSanitizer and
UndefinedBehaviorSanitizer: the scene link (fuzz_scene.cpp), a typed
coordinate (fuzz_typed.cpp), the state a platform keeps
(fuzz_resume.cpp) and a teacher's task and worksheet (fuzz_task.cpp). Each target is built here with clang, then run for
--seconds from its corpus in tests/fuzz/corpus (copied, so the tree stays
as it is); a broken promise, a sanitizer's report or a crash fails the
test, and the input that did it is kept in the artifacts.
"""
# ctest-labels: fuzz

import os
import shutil
import subprocess

import kolvanta_e2e as h

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "..", "..", "src")
TARGETS = {"scene": ["scene_text.cpp"], "typed": ["scene_text.cpp"],
           "resume": ["scene_text.cpp", "resume_text.cpp"],
           "task": ["scene_text.cpp", "task_text.cpp"]}
CLANG = "clang++-14"
FLAGS = ["-std=c++17", "-O1", "-g", "-fsanitize=fuzzer,address,undefined",
         "-fno-sanitize-recover=all", "-Wall", "-Wextra", "-Werror"]


def options(parser):
    parser.add_argument("--seconds", type=int, default=18, help="how long each target runs")


def main(args):
    if not shutil.which(CLANG):
        raise h.HarnessError(f"{CLANG} is not installed (scripts/setup.sh --tests)")
    out = os.path.join(args.build_dir, "fuzz")
    os.makedirs(out, exist_ok=True)
    for name, sources in TARGETS.items():
        program = os.path.join(out, f"fuzz-{name}")
        subprocess.run([CLANG, *FLAGS, "-I", SRC, os.path.join(HERE, f"fuzz_{name}.cpp"),
                        *[os.path.join(SRC, s) for s in sources], "-o", program], check=True)
        corpus = os.path.join(args.artifacts, f"corpus-{name}")
        shutil.copytree(os.path.join(HERE, "corpus", name), corpus)
        crashes = os.path.join(args.artifacts, f"crash-{name}-")
        log = os.path.join(args.artifacts, f"fuzz-{name}.log")
        with open(log, "w") as f:
            status = subprocess.run([program, f"-max_total_time={args.seconds}",
                                     "-max_len=5000", "-rss_limit_mb=2048",
                                     f"-dict={os.path.join(HERE, 'readers.dict')}",
                                     f"-artifact_prefix={crashes}", corpus],
                                    stdout=f, stderr=subprocess.STDOUT,
                                    env=dict(os.environ, UBSAN_OPTIONS="print_stacktrace=1",
                                             ASAN_OPTIONS="detect_leaks=1")).returncode
        with open(log) as f:
            said = f.read()
        runs = [line for line in said.splitlines() if line.startswith("Done ")]
        h.check(status == 0, f"fuzz-{name} stopped with status {status}:\n{said[-3000:]}")
        h.check(runs, f"fuzz-{name} did not say how many inputs it ran:\n{said[-3000:]}")
        print(f"fuzz-{name}: {runs[-1]}")


if __name__ == "__main__":
    h.run_test(main, __doc__, options)
