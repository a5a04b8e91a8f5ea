#!/usr/bin/env python3
# Compile user time of a fixed sample of sources, with GCC exactly as the build
# compiles them (from compile_commands.json, ccache left out), each compile
# alone on one core, repeated, the least time kept:
#   tools/build_profile/measure_compile.py build-test --cores 3,4,5 --repeat 2 \
#       [--sample 25] [--match REGEX ...] [--tree COPY]
# --tree compiles the sources of a copy of the clone (an earlier state) with
# the same build folder, so that two states are measured alike.
import argparse
import concurrent.futures
import json
import os
import queue
import random
import re
import shlex
import subprocess
import tempfile


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build_dir")
    ap.add_argument("--cores", default="5")
    ap.add_argument("--repeat", type=int, default=2)
    ap.add_argument("--sample", type=int, default=25, help="test sources drawn with a fixed seed")
    ap.add_argument("--match", action="append", default=[], help="also every source matching this")
    ap.add_argument("--tree")
    a = ap.parse_args()
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    build = os.path.abspath(a.build_dir)
    entries = json.load(open(os.path.join(build, "compile_commands.json")))
    tests = sorted((e for e in entries if "/tests/" in e["file"] and "_autogen/" not in e["file"]),
                   key=lambda e: e["file"])
    random.Random(11).shuffle(tests)
    chosen = {e["file"]: e for e in tests[: a.sample]}
    for pattern in a.match:
        for e in entries:
            if re.search(pattern, e["file"]):
                chosen[e["file"]] = e
    work = tempfile.mkdtemp(prefix="measure_compile.")

    def prepared(e):
        cmd = shlex.split(e["command"])
        if os.path.basename(cmd[0]) == "ccache":
            cmd = cmd[1:]
        out = cmd.index("-o")
        cmd[out + 1] = os.path.join(work, f"{abs(hash(e['file']))}.o")
        if not a.tree:
            return cmd
        tree = os.path.abspath(a.tree)
        keep = "\0build\0"

        def moved(text):
            return text.replace(build, keep).replace(root, tree).replace(keep, build)

        cmd = [moved(c) if not c.startswith(work) else c for c in cmd]
        if "/Unity/" in e["file"]:
            # A batch includes its sources by their full paths.
            with open(e["file"]) as f:
                text = f.read().replace(root + "/", tree + "/")
            copy = os.path.join(work, f"{abs(hash(e['file']))}.cxx")
            with open(copy, "w") as f:
                f.write(text)
            cmd[-1] = copy
        return cmd

    cores = queue.Queue()
    for c in a.cores.split(","):
        cores.put(int(c))

    def measure(e):
        cmd = prepared(e)
        best = None
        for _ in range(a.repeat):
            core = cores.get()
            try:
                with tempfile.TemporaryFile(mode="w+") as err:
                    proc = subprocess.Popen(["taskset", "-c", str(core), *cmd], cwd=e["directory"],
                                            stdout=subprocess.DEVNULL, stderr=err)
                    # The compiler's own user time, whatever else runs.
                    _, status, usage = os.wait4(proc.pid, 0)
                    proc.returncode = status
                    if status != 0:
                        err.seek(0)
                        raise RuntimeError(f"{e['file']} failed:\n{err.read()[-3000:]}")
                t = usage.ru_utime
            finally:
                cores.put(core)
            best = t if best is None else min(best, t)
        return e["file"], best

    total = 0.0
    rows = []
    with concurrent.futures.ThreadPoolExecutor(len(a.cores.split(","))) as pool:
        for file, t in pool.map(measure, chosen.values()):
            rows.append((file, t))
            total += t
            print(f"{t:7.2f} s  {os.path.relpath(file, root)}", flush=True)
    print(f"sum of least user time over {len(rows)} sources: {total:.1f} s")


if __name__ == "__main__":
    main()
