#!/usr/bin/env python3
"""Fails on a cycle among the libraries of app/, as CMake links them, and on a
widget-free library that links Qt Widgets.

The graph is the file that cmake/TablorixTargetGraph.cmake writes at the end
of the configure (every target of app/ with its type, folder, sources and the
items it links). A cycle is named target by target, each with the folder of
its CMakeLists, and every cycle is reported once.

The widget-free folders are read from docs/CONVENTIONS.md (its line starting
"widget-free:"): a library whose CMakeLists is in one of them must not link
Qt Widgets, neither itself nor through the project's libraries it links. A
plug-in (a module library, loaded beside app.so and linked by nobody) is not
held to it. The links through which a widget-free library still reaches Qt
Widgets today are listed, one per line, in the file given with --known-links
("<library> <library it links>"); a listed link that is gone, or no longer
brings widgets, fails the check, so that the list stays true.

Usage: check_target_graph.py <graph file> --app <app folder> [--conventions <file>] [--known-links <file>]
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True   # the checks write nothing beside their sources
from layering_graph import cycles, read_graph, read_pairs, read_widget_free

# Qt Widgets and the modules built on it (Qt6::MultimediaWidgets, ...).
WIDGETS = re.compile(r"^Qt6?::\w*Widgets$")


def shown_folder(app, folder):
    top = os.path.dirname(app)
    return os.path.relpath(folder, top).replace(os.sep, "/")


def widget_path(start, edges, own, skipped=frozenset()):
    """The link path from `start` to a Qt Widgets library, or None; the
    links in `skipped` are not followed."""
    came_from = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for child in sorted(edges.get(node, ())):
            if child in came_from or (node, child) in skipped:
                continue
            came_from[child] = node
            if WIDGETS.match(child):
                path = [child]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return list(reversed(path))
            if child in own:
                queue.append(child)
    return None


def offences(graph, app, widget_free, known_links=frozenset()):
    own = set(graph)
    edges = {name: [link for link in target.get("links", [])] for name, target in graph.items()}
    own_edges = {name: [link for link in links if link in own] for name, links in edges.items()}
    found = []
    for cycle in cycles(own, own_edges):
        steps = " -> ".join(f"{name} ({shown_folder(app, graph[name]['folder'])})" for name in cycle)
        found.append(f"library cycle: {steps}")
    for name in sorted(own):
        target = graph[name]
        if target.get("type") == "MODULE_LIBRARY" or not target.get("type", "").endswith("_LIBRARY"):
            continue
        relative = os.path.relpath(target["folder"], app).replace(os.sep, "/")
        folder = next((f for f in widget_free if relative == f or relative.startswith(f + "/")), None)
        if folder is None:
            continue
        path = widget_path(name, edges, own, known_links)
        if path:
            found.append(f"{name} ({shown_folder(app, target['folder'])}) links {path[-1]} "
                         f"({' -> '.join(path)}): app/{folder}/ is widget-free")
    for source, target in sorted(known_links):
        if target not in edges.get(source, ()) or not widget_path(target, edges, own):
            found.append(f"{source} no longer links Qt Widgets through {target}: delete its known link")
    return found


def main(argv):
    parser = argparse.ArgumentParser(description="Checks the link graph of app/'s libraries.")
    parser.add_argument("graph")
    parser.add_argument("--app", required=True)
    parser.add_argument("--conventions", help="the file naming the widget-free folders (default: docs/CONVENTIONS.md)")
    parser.add_argument("--known-links", help="the links through which widget-free libraries reach widgets today")
    args = parser.parse_args(argv[1:])
    app = os.path.abspath(args.app)
    conventions = args.conventions or os.path.join(os.path.dirname(app), "docs", "CONVENTIONS.md")
    try:
        graph = read_graph(args.graph)
        widget_free = read_widget_free(conventions)
        known_links = read_pairs(args.known_links)
    except (OSError, ValueError) as error:
        print(f"check_target_graph: {error}", file=sys.stderr)
        return 2
    found = offences(graph, app, widget_free, known_links)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} fault(s) in the link graph of app/: a lower library declares a narrow interface "
              "that the higher one implements, and widgets live above the widget-free folders.")
        return 1
    for source, target in sorted(known_links):
        print(f"known link: {source} reaches Qt Widgets through {target}")
    print(f"The {len(graph)} targets of app/ link no cycle"
          + (f", and {', '.join('app/' + f + '/' for f in widget_free)} link no Qt Widgets." if widget_free else "."))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
