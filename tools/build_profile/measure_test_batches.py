#!/usr/bin/env python3
# Compile user time per test file of a folder's test executable against the
# number of test files per batch: the folder's tests are split into batches of
# each size, and every batch is compiled with the compile command of the
# folder's first batch (ccache left out), pinned to the given core, the least
# of --repeat runs kept.
#   tools/build_profile/measure_test_batches.py build-test tests_ordering_module_cart \
#       --sizes 1,2,4,8 --core 6 [--repeat 1]
import argparse
import json
import os
import re
import resource
import shlex
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def user_time(cmd, core):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(["taskset", "-c", core] + cmd, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build_dir")
    ap.add_argument("target")
    ap.add_argument("--sizes", default="1,2,4,8")
    ap.add_argument("--core", default="6")
    ap.add_argument("--repeat", type=int, default=1)
    a = ap.parse_args()
    build = os.path.abspath(a.build_dir)
    entries = json.load(open(os.path.join(build, "compile_commands.json")))
    first = next(e for e in entries if re.search(rf"/{a.target}_batches/batch_1\.cpp$", e["file"]))
    batch_dir = os.path.dirname(first["file"])
    specs = sorted((f for f in os.listdir(batch_dir) if f.endswith(".txt")), key=lambda f: int(re.findall(r"\d+", f)[0]))
    lines = [l for f in specs for l in open(os.path.join(batch_dir, f)).read().splitlines() if l.strip()]
    cmd = shlex.split(first["command"])
    if os.path.basename(cmd[0]) == "ccache":
        cmd = cmd[1:]
    work = tempfile.mkdtemp(prefix="measure_batches.", dir=batch_dir)
    print(f"{a.target}: {len(lines)} test files")
    for size in [int(s) for s in a.sizes.split(",")]:
        total = 0.0
        for i in range(0, len(lines), size):
            spec = os.path.join(work, f"{size}_{i}.txt")
            out = os.path.join(work, f"{size}_{i}.cpp")
            open(spec, "w").write("\n".join(lines[i:i + size]) + "\n")
            subprocess.run(["python3", os.path.join(ROOT, "cmake", "tablorix_test_batch.py"), spec, out], check=True)
            c = [out if x == first["file"] else x for x in cmd]
            c[c.index("-o") + 1] = out + ".o"
            c = [x for j, x in enumerate(c) if not (x == "-MD" or (j and c[j - 1] in ("-MF", "-MT")) or x in ("-MF", "-MT"))]
            total += min(user_time(c, a.core) for _ in range(a.repeat))
        print(f"  {size:3d} per batch: {total:7.1f} s, {total / len(lines):5.1f} s per test file", flush=True)


if __name__ == "__main__":
    main()
