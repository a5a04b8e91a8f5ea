#!/usr/bin/env python3
# Sums the step times of a build folder's .ninja_log by kind (wall seconds of
# each step, so a busy machine makes them longer):
#   tools/build_profile/step_times.py build-test
import collections
import os
import re
import sys

KINDS = [
    ("test batches", re.compile(r"_batches/batch_\d+\.cpp\.o$")),
    ("test batch files", re.compile(r"_batches/batch_\d+\.cpp$")),
    ("moc/autogen", re.compile(r"_autogen|mocs_compilation")),
    ("test sources", re.compile(r"^tests/.*\.cpp\.o$")),
    ("module batches", re.compile(r"/Unity/unity_\d+_cxx\.cxx\.o$")),
    ("precompiled headers", re.compile(r"cmake_pch\.hxx\.gch$")),
    ("other compiles", re.compile(r"\.o$")),
    ("archives", re.compile(r"\.a$")),
    ("links", re.compile(r"(\.so[.0-9]*|/[^./]+)$")),
]


def main():
    log = os.path.join(sys.argv[1], ".ninja_log")
    last = {}
    for line in open(log):
        if line.startswith("#"):
            continue
        start, end, _, out, _ = line.rstrip("\n").split("\t")
        last[out] = (int(end) - int(start)) / 1000.0
    sums, counts = collections.Counter(), collections.Counter()
    for out, secs in last.items():
        kind = next((k for k, rx in KINDS if rx.search(out)), "other")
        sums[kind] += secs
        counts[kind] += 1
    for kind, _ in KINDS + [("other", None)]:
        if counts[kind]:
            print(f"{kind:20s} {counts[kind]:5d} steps {sums[kind]:9.1f} s")
    print(f"{'all':20s} {sum(counts.values()):5d} steps {sum(sums.values()):9.1f} s")


if __name__ == "__main__":
    main()
