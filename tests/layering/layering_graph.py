"""What the layering checks share: the graph file that
cmake/TablorixTargetGraph.cmake writes, the widget-free folders of
docs/CONVENTIONS.md and the cycles of a directed graph."""

import json
import re

WIDGET_FREE_LINE = re.compile(r"^\s*widget-free:\s*(.*)$")


def read_graph(path):
    """The targets by name; ValueError when the file is not such a graph."""
    with open(path, encoding="utf-8") as text:
        graph = json.load(text)
    if not isinstance(graph, dict) or not graph:
        raise ValueError(f"{path} lists no targets")
    for name, target in graph.items():
        if not isinstance(target, dict) or not isinstance(target.get("folder"), str):
            raise ValueError(f"{path}: target {name} has no folder")
    return graph


def read_pairs(path):
    """The lines of a list of known exceptions, each two words ("<file>
    <include>", "<library> <library>"); "#" starts a comment. None: empty."""
    listed = set()
    if not path:
        return listed
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, start=1):
            line = line.split("#", 1)[0].strip()
            if line:
                words = line.split()
                if len(words) != 2:
                    raise ValueError(f"{path}:{number}: expected two words, found {len(words)}")
                listed.add((words[0], words[1]))
    return listed


def read_widget_free(conventions):
    """The folders of app/ named on the line starting "widget-free:"."""
    folders = []
    with open(conventions, encoding="utf-8") as text:
        for line in text:
            match = WIDGET_FREE_LINE.match(line)
            if match:
                folders += match.group(1).replace("`", "").replace(",", " ").split()
    return folders


def strongly_connected(nodes, edges):
    """The strongly connected parts of the graph (Tarjan's algorithm, without
    recursion: a long chain of libraries must not hit Python's limit)."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    parts = []
    counter = 0
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(edges.get(root, ())))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(edges.get(child, ()))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                parts.append(part)
    return parts


def shortest_cycle(start, members, edges):
    """The shortest path from `start` back to itself inside `members`."""
    came_from = {}
    queue = [start]
    seen = {start}
    while queue:
        node = queue.pop(0)
        for child in sorted(edges.get(node, ())):
            if child == start:
                path = [node]
                while path[-1] != start:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if child in members and child not in seen:
                seen.add(child)
                came_from[child] = node
                queue.append(child)
    return [start, start]


def cycles(nodes, edges):
    """One named cycle for each strongly connected part of more than one
    node (or of one that links itself), smallest name first."""
    found = []
    for part in strongly_connected(sorted(nodes), edges):
        members = set(part)
        if len(part) == 1 and part[0] not in edges.get(part[0], ()):
            continue
        found.append(shortest_cycle(min(part), members, edges))
    return sorted(found)


