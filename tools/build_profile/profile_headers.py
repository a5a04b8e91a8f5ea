#!/usr/bin/env python3
# Where the test build's compile time goes, per project header and per template.
# Run after a configure of build-test (and its moc step, so the .moc files exist):
#   taskset -c 0-5 tools/build_profile/profile_headers.py build-test --jobs 3 [--limit N] [--match REGEX] [--tree COPY]
# Each test and unity source is compiled with clang++ -ftime-trace against a clang build of the same precompiled header; the
# traces are summed into inclusive time per header ("Source" events) and the
# costliest instantiations. The build itself stays GCC; this only measures.
import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile

CLANG = "/usr/bin/clang++"
# GCC flags clang refuses or that only change diagnostics.
DROP = {"-fno-gnu-unique", "-Winvalid-pch"}


def parse(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out, pch, i = [], None, 1
    while i < len(args):
        a = args[i]
        if a == "-include" and args[i + 1].endswith("cmake_pch.hxx"):
            pch = args[i + 1]
            i += 2
            continue
        if a == "-o":
            i += 2
            continue
        if a == "-c" or a == entry["file"] or a in DROP:
            i += 1
            continue
        out.append(a)
        i += 1
    return out, pch


def build_pch(hxx, hosts, workdir, cache):
    # Built from its host's own command (the host target sees exactly the
    # macros and folders the header must be built with), as the build does.
    if hxx in cache:
        return cache[hxx]
    out = os.path.join(workdir, f"pch-{len(cache)}.pch")
    flags = ["-O0" if f.startswith("-O") else f for f in hosts[hxx]]
    cmd = [CLANG, *flags, "-w", "-x", "c++-header", hxx, "-fpch-instantiate-templates", "-o", out]
    subprocess.run(cmd, check=True, cwd=workdir)
    cache[hxx] = out
    return out


def compile_one(job):
    file, flags, pch, workdir, directory = job
    base = hashlib.sha1(file.encode()).hexdigest()[:12]
    obj = os.path.join(workdir, base + ".o")
    # -O0: the frontend does the same work, and the backend (not measured here) is cheap.
    flags = ["-O0" if f.startswith("-O") else f for f in flags]
    cmd = [CLANG, *flags, "-w", "-Wno-unknown-warning-option", "-c", "-ftime-trace",
           "-ftime-trace-granularity=200", "-o", obj, file]
    if pch:
        cmd[1:1] = ["-include-pch", pch]
    r = subprocess.run(cmd, cwd=directory, capture_output=True, text=True)
    trace = obj[:-2] + ".json"
    if r.returncode != 0 or not os.path.exists(trace):
        return file, None, r.stderr[-2000:]
    with open(trace) as f:
        data = json.load(f)
    os.unlink(trace)
    os.unlink(obj)
    return file, data, None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build_dir")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--limit", type=int, default=0, help="profile a fixed sample of N sources")
    ap.add_argument("--match", default="", help="only sources whose path matches")
    ap.add_argument("--top", type=int, default=40)
    ap.add_argument("--json", help="also write the sums here")
    ap.add_argument("--tree", help="read the sources from this copy of the clone (an earlier state)")
    a = ap.parse_args()
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    entries = json.load(open(os.path.join(a.build_dir, "compile_commands.json")))
    chosen = [e for e in entries
              if ("/tests/" in e["file"] and "_autogen/" not in e["file"]) or "/Unity/unity_" in e["file"]]
    if a.match:
        chosen = [e for e in chosen if re.search(a.match, e["file"])]
    chosen.sort(key=lambda e: e["file"])
    if a.limit:
        random.Random(7).shuffle(chosen)
        chosen = sorted(chosen[: a.limit], key=lambda e: e["file"])
    if a.tree:
        # Sources and include folders from the copy; the build folder's own
        # files (moc output, precompiled header) stay where they are.
        build = os.path.abspath(a.build_dir)
        tree = os.path.abspath(a.tree)
        keep = "\0build\0"

        def moved(text):
            return text.replace(build, keep).replace(root, tree).replace(keep, build)

        for e in chosen:
            e["file"] = moved(e["file"])
            e["command"] = moved(e["command"])
        root = tree
    workdir = tempfile.mkdtemp(prefix="build_profile.")
    hosts = {}
    for e in entries:
        if "/cmake/pch/" in e["file"]:
            flags, hxx = parse(e)
            if hxx:
                hosts[hxx] = flags
    cache, jobs = {}, []
    for e in chosen:
        flags, hxx = parse(e)
        pch = build_pch(hxx, hosts, workdir, cache) if hxx else None
        jobs.append((e["file"], flags, pch, workdir, e["directory"]))

    headers = collections.Counter()
    header_files = collections.Counter()
    inst = collections.Counter()
    inst_n = collections.Counter()
    totals = collections.Counter()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for n, (file, data, err) in enumerate(pool.map(compile_one, jobs), 1):
            if data is None:
                failed.append((file, err))
                continue
            seen = set()
            # A header inside itself counts once: only the outermost event.
            spans = collections.defaultdict(list)
            for ev in data["traceEvents"]:
                name, det = ev.get("name"), ev.get("args", {}).get("detail", "")
                if ev.get("ph") != "X":
                    continue
                if name == "Source" and det.startswith(root + "/"):
                    rel = det[len(root) + 1:]
                    s, d = ev["ts"], ev["dur"]
                    if any(s >= s0 and s + d <= s0 + d0 for s0, d0 in spans[rel]):
                        continue
                    spans[rel].append((s, d))
                    headers[rel] += d
                    if rel not in seen:
                        header_files[rel] += 1
                        seen.add(rel)
                elif name in ("InstantiateFunction", "InstantiateClass"):
                    key = re.sub(r"<.*", "<...>", det) if len(det) > 160 else det
                    inst[key] += ev["dur"]
                    inst_n[key] += 1
                elif name.startswith("Total ") and name[6:] in ("Frontend", "Source", "InstantiateFunction",
                                                                "InstantiateClass", "ParseClass"):
                    totals[name[6:]] += ev["dur"]
            print(f"[{n}/{len(jobs)}] {os.path.relpath(file, root)}", file=sys.stderr)

    s = lambda us: f"{us / 1e6:8.1f} s"
    print(f"sources profiled: {len(jobs) - len(failed)} (failed {len(failed)})")
    for k, v in sorted(totals.items()):
        print(f"  total {k:22s} {s(v)}")
    print("\ninclusive time per project header (summed over sources, files that include it):")
    for h, d in headers.most_common(a.top):
        print(f"{s(d)}  {header_files[h]:4d}  {h}")
    print("\ncostliest instantiations (summed):")
    for k, d in inst.most_common(a.top):
        print(f"{s(d)}  {inst_n[k]:5d}  {k[:200]}")
    for f, err in failed:
        print(f"\nFAILED {f}\n{err}", file=sys.stderr)
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"headers": headers, "files": header_files, "totals": totals,
                       "instantiations": inst.most_common(300)}, f, indent=1)


if __name__ == "__main__":
    main()
