#!/usr/bin/env python3
"""Fails when an include of app/ points up the module order.

The order is read from docs/CONVENTIONS.md (the lines starting "base:",
"feature:" and "root:" of its module order): the base layers include no
feature module; a feature module includes the base layers, itself and the
feature modules listed before it; the composition root includes everything.
An include counts whether it is written from app/'s root ("ordering_module/
x.h"), with an "app/" prefix ("app/ordering_module/x.h") or relative
("../../ordering_module/x.h"). A top-level folder of app/ that the order does
not list is reported too, so that a new module has to take its place.

Includes that break the order today are listed, one per line, in the file
given with --exceptions ("<file under app's parent> <include as written>");
a listed include that is gone fails the check, so that the list stays true.

Usage: check_include_direction.py <app folder> [--conventions <file>] [--exceptions <file>]
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ORDER_LINE = re.compile(r"^\s*(base|feature|root):\s*(.*)$")

class Order:
    def __init__(self, base, features, root):
        self.base = set(base)
        self.features = list(features)
        self.root = set(root)

    def known(self, folder):
        return folder in self.base or folder in self.root or folder in self.features

    def allows(self, source, target):
        """Whether a file of folder `source` may include one of `target`."""
        if source in self.root or target in self.base or source == target:
            return True
        if target in self.root:
            return False
        if source in self.base:
            return False
        if target not in self.features or source not in self.features:
            return True   # an unlisted folder is reported once on its own
        return self.features.index(target) < self.features.index(source)


def read_order(conventions):
    groups = {"base": [], "feature": [], "root": []}
    with open(conventions, encoding="utf-8") as text:
        for line in text:
            match = ORDER_LINE.match(line)
            if match:
                groups[match.group(1)] += match.group(2).replace("`", "").replace(",", " ").split()
    if not groups["base"] or not groups["feature"]:
        raise ValueError(f"{conventions} lists no module order (lines starting \"base:\" and \"feature:\")")
    return Order(groups["base"], groups["feature"], groups["root"])


def read_exceptions(path):
    listed = set()
    if not path:
        return listed
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.split("#", 1)[0].strip()
            if line:
                shown, include = line.split()
                listed.add((shown, include))
    return listed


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


def target_folder(app, source_dir, include, folders):
    """The top-level folder of app/ an include names, or None."""
    include = include.replace("\\", "/")
    if include.startswith("."):
        resolved = os.path.normpath(os.path.join(source_dir, include))
        relative = os.path.relpath(resolved, app)
        if relative.startswith(".."):
            return None
        first = relative.split(os.sep, 1)[0]
    else:
        if include.startswith("app/"):
            include = include[len("app/"):]
        if "/" not in include:
            return None
        first = include.split("/", 1)[0]
    return first if first in folders else None


def offences(app, order, exceptions):
    folders = sorted(name for name in os.listdir(app) if os.path.isdir(os.path.join(app, name)))
    top = os.path.dirname(app)
    found = [f"app/{name}/: not in the module order of docs/CONVENTIONS.md"
             for name in folders if not order.known(name)]
    excused = set()
    for source in folders:
        for folder, dirs, files in os.walk(os.path.join(app, source)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                shown = os.path.relpath(path, top).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as text:
                    lines = text.read().splitlines()
                for number, line in strip_block_comments(lines):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    include = match.group(2).strip()
                    target = target_folder(app, folder, include, folders)
                    if not target or order.allows(source, target):
                        continue
                    if (shown, include) in exceptions:
                        excused.add((shown, include))
                        continue
                    found.append(f"{shown}:{number}: includes \"{include}\" "
                                 f"({source}/ may not include {target}/)")
    for shown, include in sorted(exceptions - excused):
        found.append(f"{shown}: no longer includes \"{include}\": delete its known exception")
    return found, sorted(excused)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that the includes of app/ follow the module order.")
    parser.add_argument("app")
    parser.add_argument("--conventions", help="the file with the module order (default: docs/CONVENTIONS.md)")
    parser.add_argument("--exceptions", help="the known exceptions, one include a line")
    args = parser.parse_args(argv[1:])
    if not os.path.isdir(args.app):
        parser.error(f"{args.app} is not a folder")
    app = os.path.abspath(args.app)
    conventions = args.conventions or os.path.join(os.path.dirname(app), "docs", "CONVENTIONS.md")
    try:
        order = read_order(conventions)
        exceptions = read_exceptions(args.exceptions)
    except (OSError, ValueError) as error:
        print(f"check_include_direction: {error}", file=sys.stderr)
        return 2
    found, excused = offences(app, order, exceptions)
    for line in found:
        print(line)
    for shown, include in excused:
        print(f"known exception: {shown} includes \"{include}\"")
    if found:
        print(f"{len(found)} include(s) point up the module order of docs/CONVENTIONS.md; a lower module "
              "declares a narrow interface, a signal or a registry entry that the higher one provides.")
        return 1
    print("Every include of app/ follows the module order.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
