#!/usr/bin/env python3
# Writes one batch of a test folder's executable (see TablorixTesting.cmake):
#   tablorix_test_batch.py <spec> <out>
# <spec> has a line "<test name> <application class> <test file>" per test.
# Each test file compiles inside a namespace of its name. Its includes, with
# the conditions and macros around them, are read first at file level: the
# file's own includes then find their guards set, and only its code and its
# moc output land in the namespace. The macros it defines end with it.
import os
import re
import sys

DIRECTIVE = re.compile(r"\s*#\s*(\w+)\s*(.*)", re.S)
INCLUDE = re.compile(r'([<"])([^>"]+)[>"]')
METATYPE = re.compile(r"\s*Q_DECLARE_METATYPE\s*\((.*)\)")
KEPT = {"if", "ifdef", "ifndef", "elif", "else", "endif", "define", "undef"}


def logical_lines(text):
    return re.sub(r"\\\n", " ", text).split("\n")


def at_file_level(path, batch_dir):
    here = os.path.dirname(path)
    lines, defined = [], []
    for line in logical_lines(open(path, encoding="utf-8").read()):
        m = DIRECTIVE.match(line)
        if not m:
            continue
        kind, rest = m.group(1), m.group(2)
        if kind == "include":
            inc = INCLUDE.match(rest)
            if not inc or inc.group(2).endswith(".moc"):
                continue
            local = os.path.normpath(os.path.join(here, inc.group(2)))
            if inc.group(1) == '"' and os.path.exists(local):
                line = f'#include "{os.path.relpath(local, batch_dir)}"'
            lines.append(line.strip())
        elif kind in KEPT:
            lines.append(line.strip())
            if kind == "define":
                defined.append(re.match(r"\w+", rest).group(0))
    return lines, defined


def metatypes(path, name, seen):
    """The TABLORIX_TEST_METATYPE_AT_<line> macros of a test file."""
    text = open(path, encoding="utf-8").read()
    lines = []
    for number, line in enumerate(text.split("\n"), 1):
        m = METATYPE.match(line)
        if not m:
            continue
        spelled = re.sub(r"\s+", "", m.group(1))
        # An alias names the type it stands for; a type the file defines is
        # its own, whatever its name.
        for _ in range(4):
            alias = re.search(rf"\busing\s+{re.escape(spelled)}\s*=\s*([^;]+);", text)
            if not alias:
                break
            spelled = re.sub(r"\s+", "", alias.group(1))
        own = any(re.search(rf"\b(class|struct|enum|union)\s+(class\s+)?{word}\b", text)
                  for word in re.findall(r"\w+", spelled))
        key = (name, spelled) if own else spelled
        macro = f"TABLORIX_TEST_METATYPE_AT_{number}"
        if key in seen:
            lines.append(f"#define {macro}(TYPE)")
        else:
            seen.add(key)
            lines.append(f"#define {macro}(TYPE) TABLORIX_TEST_METATYPE_AS(TYPE, tablorixMetaType{number})")
    return lines


def main():
    spec, out = sys.argv[1], sys.argv[2]
    # Paths relative to the batch, so that a clone elsewhere hits the same
    # compiler cache entries.
    batch_dir = os.path.dirname(os.path.abspath(out))
    text = ["// Made by cmake/tablorix_test_batch.py; see cmake/TablorixTesting.cmake.",
            '#include "support/test_registry.h"', ""]
    declared = set()
    for entry in open(spec, encoding="utf-8").read().splitlines():
        if not entry.strip():
            continue
        name, app, path = entry.split(" ", 2)
        lines, defined = at_file_level(path, batch_dir)
        here = os.path.relpath(path, batch_dir)
        text += [f"// {name}: {here}", f'#define TABLORIX_TEST_NAME "{name}"', f"#define TABLORIX_TEST_NAMESPACE {name}",
                 f"#define TABLORIX_TEST_APP {app}"]
        text += lines
        types = metatypes(path, name, declared)
        text += ['#pragma push_macro("Q_DECLARE_METATYPE")', "#undef Q_DECLARE_METATYPE",
                 "#define Q_DECLARE_METATYPE(TYPE) TABLORIX_TEST_METATYPE(TYPE)"] + types
        text += [f"namespace {name} {{", f'#include "{here}"', f"}} // namespace {name}"]
        text += ['#pragma pop_macro("Q_DECLARE_METATYPE")']
        text += [f"#undef {d}" for d in dict.fromkeys(defined)]
        text += [f"#undef {t.split()[1].split('(')[0]}" for t in types]
        text += ["#undef TABLORIX_TEST_NAME", "#undef TABLORIX_TEST_NAMESPACE", "#undef TABLORIX_TEST_APP", ""]
    content = "\n".join(text)
    # Left as it is when nothing changed: the build then compiles it again
    # only when one of its test files changed.
    try:
        if open(out, encoding="utf-8").read() == content:
            return
    except OSError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(content)


if __name__ == "__main__":
    main()
