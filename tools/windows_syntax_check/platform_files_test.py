#!/usr/bin/env python3
"""Which sources the Windows check picks, on small made-up trees."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import platform_files  # noqa: E402

CASES = [
    # (name, {file: text}, sources expected)
    ("plain source", {"app/a.cpp": '#include "app/a.h"\n', "app/a.h": "int a();\n"}, []),
    ("own branch", {"app/a.cpp": "#ifdef Q_OS_WIN\n#endif\n"}, ["app/a.cpp"]),
    ("elif branch", {"app/a.cpp": "#if 0\n#elif defined(_MSC_VER)\n#endif\n"}, ["app/a.cpp"]),
    ("macro only in code is no branch", {"app/a.cpp": "bool w = WIN32_FLAG;\n// Q_OS_WIN\n"}, []),
    ("platform system header", {"app/a.cpp": "#include <unistd.h>\n"}, ["app/a.cpp"]),
    ("sys header", {"app/a.cpp": "#include <sys/stat.h>\n"}, ["app/a.cpp"]),
    ("portable system header", {"app/a.cpp": "#include <vector>\n#include <QString>\n"}, []),
    ("header with a branch", {"app/a.cpp": '#include "core/b.h"\n', "app/core/b.h": "#if defined(__linux__)\n#endif\n"},
     ["app/a.cpp"]),
    ("through two headers", {
        "app/a.cpp": '#include "x/one.h"\n',
        "app/x/one.h": '#include "x/two.h"\n',
        "app/x/two.h": "#include <windows.h>\n"}, ["app/a.cpp"]),
    ("include beside the file", {"app/m/a.cpp": '#include "a.h"\n', "app/m/a.h": "#ifdef _WIN32\n#endif\n"},
     ["app/m/a.cpp"]),
    ("include cycle without a branch", {
        "app/a.cpp": '#include "p.h"\n', "app/p.h": '#include "q.h"\n', "app/q.h": '#include "p.h"\n'}, []),
    ("include cycle with a branch", {
        "app/a.cpp": '#include "p.h"\n', "app/p.h": '#include "q.h"\n',
        "app/q.h": '#include "p.h"\n#ifdef Q_OS_LINUX\n#endif\n'}, ["app/a.cpp"]),
    ("named for windows", {"host/win32_window.cpp": "int x;\n", "host/window.cpp": "int y;\n"},
     ["host/win32_window.cpp"]),
    ("tests are not built for windows", {"tests/t.cpp": "#ifdef Q_OS_WIN\n#endif\n"}, []),
    ("only its includer is picked", {
        "app/a.cpp": '#include "w.h"\n', "app/b.cpp": "int b;\n", "app/w.h": "#ifdef Q_OS_WIN\n#endif\n"},
     ["app/a.cpp"]),
]


class PlatformFilesTest(unittest.TestCase):
    def test_selection(self):
        for name, tree, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in tree.items():
                    full = os.path.join(root, path)
                    os.makedirs(os.path.dirname(full), exist_ok=True)
                    with open(full, "w", encoding="utf-8") as f:
                        f.write(text)
                picked = [os.path.relpath(p, root) for p in platform_files.select(root)]
                self.assertEqual(sorted(picked), sorted(expected))


if __name__ == "__main__":
    unittest.main()
