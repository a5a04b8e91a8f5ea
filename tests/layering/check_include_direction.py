#!/usr/bin/env python3
"""Fails when a file of the lower layers (app/core, app/shared) includes a
feature module. A feature module is any top-level folder of app/ other than
the lower layers and the two shared data folders, so that a module added
later is covered without editing this list.

Usage: check_include_direction.py <app folder>
"""

import os
import re
import sys

LOWER_LAYERS = ("core", "shared")
NOT_FEATURES = {"core", "shared", "localization", "local_database_source"}
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def feature_folders(app):
    return {name for name in os.listdir(app)
            if os.path.isdir(os.path.join(app, name)) and name not in NOT_FEATURES}


def strip_block_comments(lines):
    """Yields (line number, text) with /* ... */ spans blanked, so that an
    include quoted in a comment is not taken for one."""
    inside = False
    for number, line in enumerate(lines, start=1):
        kept = []
        i = 0
        while i < len(line):
            if inside:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    inside = False
                    i = end + 2
            else:
                start = line.find("/*", i)
                if start < 0:
                    kept.append(line[i:])
                    i = len(line)
                else:
                    kept.append(line[i:start])
                    inside = True
                    i = start + 2
        yield number, "".join(kept)


def target_feature(app, source_dir, include, features):
    """The feature folder an include names, or None."""
    if include.startswith("."):
        # A relative include reaching out of the lower layer.
        resolved = os.path.normpath(os.path.join(source_dir, include))
        relative = os.path.relpath(resolved, app)
        if relative.startswith(".."):
            return None
        first = relative.split(os.sep, 1)[0]
    else:
        first = include.replace("\\", "/").split("/", 1)[0]
        if "/" not in include.replace("\\", "/"):
            return None
    return first if first in features else None


def offences(app):
    features = feature_folders(app)
    found = []
    for layer in LOWER_LAYERS:
        top = os.path.join(app, layer)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    lines = source.read().splitlines()
                for number, text in strip_block_comments(lines):
                    match = INCLUDE.match(text)
                    if not match:
                        continue
                    include = match.group(2).strip()
                    feature = target_feature(app, folder, include, features)
                    if feature:
                        shown = os.path.relpath(path, os.path.dirname(app))
                        found.append(f"{shown}:{number}: includes \"{include}\" "
                                     f"(feature module {feature}/)")
    return found


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_include_direction.py <app folder>", file=sys.stderr)
        return 2
    app = os.path.abspath(argv[1])
    found = offences(app)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) in app/core or app/shared point up into a feature module; "
              "declare a narrow interface or a signal in the lower layer instead.")
        return 1
    print("app/core and app/shared include no feature module.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
