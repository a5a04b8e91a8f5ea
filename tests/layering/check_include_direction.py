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

With --targets (the graph file that cmake/TablorixTargetGraph.cmake writes),
the includes are also read library by library, which the folder order cannot
see inside one folder: an include from a file of library A of a header of
library B counts as A -> B, and a cycle of such links fails, named library by
library with one include of each step. A file belongs to the library that
lists it, else to the library of the nearest folder above it with a
CMakeLists (the one the folder defines, or the one whose name ends like the
file's folder when it defines several).

With --widgets-headers (the folder of the QtWidgets headers), a file in one of
the widget-free folders of the conventions (the line starting "widget-free:")
must not include a Qt Widgets header; a plug-in's files (a module library,
loaded beside app.so) may.

Usage: check_include_direction.py <app folder> [--conventions <file>] [--exceptions <file>]
                                  [--targets <graph file>] [--widgets-headers <folder>]
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True   # the checks write nothing beside their sources
from layering_graph import cycles, read_graph, read_pairs, read_widget_free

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


def source_files(app, folders):
    """(top-level folder, folder, path, shown path) of every source file of app/."""
    top = os.path.dirname(app)
    for source in folders:
        for folder, dirs, files in os.walk(os.path.join(app, source)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield source, folder, path, os.path.relpath(path, top).replace(os.sep, "/")


def includes_of(path):
    """(line number, include as written, whether in angle brackets) of a file."""
    with open(path, encoding="utf-8", errors="replace") as text:
        lines = text.read().splitlines()
    for number, line in strip_block_comments(lines):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(2).strip(), match.group(1) == "<"


def resolve(app, source_dir, include):
    """The file of app/ an include names, or None (Qt, the standard library,
    a generated file)."""
    include = include.replace("\\", "/")
    candidates = [os.path.join(source_dir, include)]
    if not include.startswith("."):
        candidates.append(os.path.join(app, include[len("app/"):] if include.startswith("app/") else include))
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(candidate):
            return candidate
    return None


class Libraries:
    """Which library of the graph a file of app/ belongs to."""

    def __init__(self, graph):
        self.graph = graph
        self.by_source = {}
        self.by_folder = {}
        for name, target in sorted(graph.items()):
            if not target.get("type", "").endswith("_LIBRARY"):
                continue
            folder = os.path.normpath(target["folder"])
            self.by_folder.setdefault(folder, []).append(name)
            for source in target.get("sources", []):
                self.by_source.setdefault(os.path.normpath(source), name)

    def of(self, path):
        path = os.path.normpath(path)
        if path in self.by_source:
            return self.by_source[path]
        folder = os.path.dirname(path)
        while True:
            names = self.by_folder.get(folder)
            if names:
                return names[0] if len(names) == 1 else self.closest(names, os.path.dirname(path))
            parent = os.path.dirname(folder)
            if parent == folder:
                return None
            folder = parent

    @staticmethod
    def closest(names, folder):
        """Of several libraries of one CMakeLists, the one named after the
        file's own folder (app_core_socket_client for socket/), else the first."""
        last = os.path.basename(folder)
        for name in names:
            if name.endswith("_" + last):
                return name
        return names[0]

    def is_plugin(self, name):
        return self.graph.get(name, {}).get("type") == "MODULE_LIBRARY"


def widget_header(include, widgets_headers):
    first = include.split("/", 1)[0]
    if first == "QtWidgets":
        return True
    return "/" not in include and include in widgets_headers


def offences(app, order, exceptions, graph=None, widget_free=(), widgets_headers=None):
    folders = sorted(name for name in os.listdir(app) if os.path.isdir(os.path.join(app, name)))
    found = [f"app/{name}/: not in the module order of docs/CONVENTIONS.md"
             for name in folders if not order.known(name)]
    excused = set()
    libraries = Libraries(graph) if graph else None
    links = {}   # (library, library) -> the first include that makes the link
    for source, folder, path, shown in source_files(app, folders):
        library = libraries.of(path) if libraries else None
        relative = os.path.relpath(path, app).replace(os.sep, "/")
        widget_free_folder = next((f for f in widget_free if relative.startswith(f + "/")), None)
        if library and libraries.is_plugin(library):
            widget_free_folder = None
        for number, include, angled in includes_of(path):
            if widgets_headers is not None and widget_free_folder and widget_header(include, widgets_headers):
                found.append(f"{shown}:{number}: includes <{include}> (app/{widget_free_folder}/ is widget-free)")
            if libraries and library:
                target_file = resolve(app, folder, include)
                other = libraries.of(target_file) if target_file else None
                if other and other != library:
                    links.setdefault((library, other), f"{shown}:{number} includes \"{include}\"")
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
    if libraries:
        edges = {}
        for a, b in links:
            edges.setdefault(a, []).append(b)
        for cycle in cycles(set(edges), edges):
            steps = "; ".join(links[(a, b)] for a, b in zip(cycle, cycle[1:]))
            found.append(f"library cycle through includes: {' -> '.join(cycle)} ({steps})")
    return found, sorted(excused)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that the includes of app/ follow the module order.")
    parser.add_argument("app")
    parser.add_argument("--conventions", help="the file with the module order (default: docs/CONVENTIONS.md)")
    parser.add_argument("--exceptions", help="the known exceptions, one include a line")
    parser.add_argument("--targets", help="the graph of app/'s targets that the configure writes")
    parser.add_argument("--widgets-headers", help="the folder of the QtWidgets headers")
    args = parser.parse_args(argv[1:])
    if not os.path.isdir(args.app):
        parser.error(f"{args.app} is not a folder")
    app = os.path.abspath(args.app)
    conventions = args.conventions or os.path.join(os.path.dirname(app), "docs", "CONVENTIONS.md")
    try:
        order = read_order(conventions)
        exceptions = read_pairs(args.exceptions)
        graph = read_graph(args.targets) if args.targets else None
        widget_free = read_widget_free(conventions)
        widgets_headers = set(os.listdir(args.widgets_headers)) if args.widgets_headers else None
    except (OSError, ValueError) as error:
        print(f"check_include_direction: {error}", file=sys.stderr)
        return 2
    found, excused = offences(app, order, exceptions, graph, widget_free, widgets_headers)
    for line in found:
        print(line)
    for shown, include in excused:
        print(f"known exception: {shown} includes \"{include}\"")
    if found:
        print(f"{len(found)} include fault(s) in app/. Includes point down the module order of docs/CONVENTIONS.md, "
              "libraries include no cycle and the widget-free folders no widgets; a lower module declares a "
              "narrow interface, a signal or a registry entry that the higher one provides.")
        return 1
    print("Every include of app/ follows the module order.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
