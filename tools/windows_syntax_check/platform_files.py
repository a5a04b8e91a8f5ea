#!/usr/bin/env python3
"""Lists the sources whose Windows build can differ from the Linux one.

A source compiles the same on both unless it, or a project header it
includes (directly or through other project headers), branches on the
platform or the compiler, or includes a system header that only one of the
two platforms has; a source named for Windows is taken as well. Only those
are worth the Windows syntax check: the Linux build compiles the rest.

    platform_files.py <source dir> [<output file>]

Prints (or writes) one absolute path per line, sorted.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx")
HEADER_SUFFIXES = (".h", ".hpp", ".hh")
# Folders whose sources the Windows build does not compile, or that are not
# the project's own.
SKIPPED_DIRS = {".git", ".cache", "tests", "bench", "build", "node_modules"}

PLATFORM_MACRO = re.compile(
    r"\b(Q_OS_\w+|Q_CC_\w+|_WIN32|_WIN64|WIN32|__linux__|__unix__|__APPLE__"
    r"|_MSC_VER|__MINGW32__|__MINGW64__|__GLIBC__)\b")
DIRECTIVE = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|elifdef|elifndef)\b(.*)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# System headers that exist on only one of the two platforms.
PLATFORM_HEADER = re.compile(
    r"^(unistd\.h|sys/.*|windows\.h|winsock2?\.h|ws2tcpip\.h|io\.h|direct\.h"
    r"|fcntl\.h|signal\.h|termios\.h|dlfcn\.h|pwd\.h|grp\.h|poll\.h|dirent\.h"
    r"|pthread\.h|syslog\.h|netdb\.h|netinet/.*|arpa/.*|linux/.*|shlobj\.h"
    r"|shellapi\.h|dbghelp\.h|winuser\.h|wincrypt\.h|dpapi\.h|tlhelp32\.h"
    r"|psapi\.h|malloc\.h|execinfo\.h|process\.h)$", re.IGNORECASE)
WINDOWS_NAME = re.compile(r"(win32|windows|_win\b|_win\.)", re.IGNORECASE)


def project_files(root):
    for base, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs
                         if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in files:
            if name.endswith(SOURCE_SUFFIXES + HEADER_SUFFIXES):
                yield os.path.join(base, name)


def scan(path):
    """(branches on the platform itself, quoted includes)"""
    own = False
    includes = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if "#" not in line:
                    continue
                match = DIRECTIVE.match(line)
                if match and PLATFORM_MACRO.search(match.group(2)):
                    own = True
                    continue
                match = INCLUDE.match(line)
                if not match:
                    continue
                if match.group(1) == "<":
                    if PLATFORM_HEADER.match(match.group(2)):
                        own = True
                else:
                    includes.append(match.group(2))
    except OSError:
        pass
    return own, includes


def select(root):
    root = os.path.abspath(root)
    files = sorted(project_files(root))
    by_suffix = {}
    for path in files:
        if path.endswith(HEADER_SUFFIXES):
            parts = os.path.relpath(path, root).split(os.sep)
            for i in range(len(parts)):
                by_suffix.setdefault("/".join(parts[i:]), []).append(path)

    scanned = {path: scan(path) for path in files}

    def resolve(including, name):
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if beside in scanned:
            return [beside]
        # Any project header the name can stand for: taking one too many only
        # checks a file more.
        return by_suffix.get(os.path.normpath(name).replace(os.sep, "/"), [])

    edges = {path: [header for name in includes for header in resolve(path, name)]
             for path, (_, includes) in scanned.items()}
    # What a file includes can differ, so it can: spread until nothing
    # changes (include cycles need no special care this way).
    differs = {path for path, (own, _) in scanned.items() if own}
    changed = True
    while changed:
        changed = False
        for path in files:
            if path not in differs and any(h in differs for h in edges[path]):
                differs.add(path)
                changed = True

    return [path for path in files if path.endswith(SOURCE_SUFFIXES)
            and (path in differs or WINDOWS_NAME.search(os.path.basename(path)))]


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    text = "".join(path + "\n" for path in select(argv[1]))
    if len(argv) == 3:
        with open(argv[2], "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
