#!/usr/bin/env python3
"""Runs a bench program for a short round (few rounds on small data) and
fails when it aborts, ends with an error or prints no figure.

Usage: short_round.py PROGRAM [ARGUMENTS...]"""

import re
import subprocess
import sys

# A figure: a number with its unit, as every bench prints its results.
FIGURE = re.compile(r'\d+(?:\.\d+)?\s*(?:ns|us|µs|ms|s|KB|kB|MB|GB|bytes|B|x|%)(?![A-Za-z])')


def main(argv):
    done = subprocess.run(argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors='replace')
    sys.stdout.write(done.stdout)
    if done.returncode != 0:
        print(f'short_round: {argv[1]} ended with status {done.returncode}')
        return 1
    if not any(FIGURE.search(line) for line in done.stdout.splitlines()):
        print(f'short_round: {argv[1]} printed no figure')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
