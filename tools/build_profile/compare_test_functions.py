#!/usr/bin/env python3
# Compares the test functions and data rows of every CTest entry between two
# build folders (e.g. one executable per test file against the folders'
# grouped executables): each test's command runs with -functions and
# -datatags in its own environment, and nothing of the first may be missing
# from the second.
#   tools/build_profile/compare_test_functions.py <old build> <new build> [-j N]
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def entries(build):
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                         capture_output=True, text=True).stdout
    result = {}
    for t in json.loads(out)["tests"]:
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        env = dict(os.environ)
        # A private home of its own, so that neither build's sandbox is touched.
        home = tempfile.mkdtemp(prefix="compare_functions.")
        for kv in props.get("ENVIRONMENT", []):
            k, _, v = kv.partition("=")
            env[k] = v.replace(os.path.join(build, "test_sandbox", t["name"]), home)
        os.makedirs(os.path.join(home, "runtime"), mode=0o700, exist_ok=True)
        result[t["name"]] = (t.get("command"), env, props.get("WORKING_DIRECTORY"))
    return result


def listing(entry):
    command, env, cwd = entry
    if not command or not os.path.basename(command[0]).startswith(("tst_", "tests_")):
        return None
    if not os.path.exists(command[0]):
        return None
    found = set()
    for flag in ("-functions", "-datatags"):
        r = subprocess.run(command + [flag], env=env, cwd=cwd, capture_output=True, text=True, timeout=300)
        found |= {f"{flag} {line.strip()}" for line in r.stdout.splitlines() if line.strip()}
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("-j", type=int, default=2)
    a = ap.parse_args()
    old, new = entries(os.path.abspath(a.old)), entries(os.path.abspath(a.new))
    lost_tests = sorted(set(old) - set(new))
    names = sorted(set(old) & set(new))
    with concurrent.futures.ThreadPoolExecutor(a.j) as pool:
        before = dict(zip(names, pool.map(lambda n: listing(old[n]), names)))
        after = dict(zip(names, pool.map(lambda n: listing(new[n]), names)))
    counted = [n for n in names if before[n] is not None and after[n] is not None]
    lost = {n: sorted(before[n] - after[n]) for n in counted}
    lost = {n: v for n, v in lost.items() if v}
    total = lambda side, flag: sum(sum(1 for x in side[n] or () if x.startswith(flag)) for n in counted)
    print(f"CTest entries: {len(old)} before, {len(new)} after; missing after: {lost_tests or 'none'}")
    print(f"Qt Test entries compared (built on both sides): {len(counted)}")
    for flag in ("-functions", "-datatags"):
        print(f"{flag} lines: {total(before, flag)} before, {total(after, flag)} after")
    for n, v in lost.items():
        print(f"{n}: missing {v[:10]}{' ...' if len(v) > 10 else ''}")
    return 1 if lost or lost_tests else 0


if __name__ == "__main__":
    sys.exit(main())
