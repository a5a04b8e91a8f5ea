#!/usr/bin/env python3
"""The include-direction check against small made-up trees: what it must
report (with file and line) and what it must leave alone."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_include_direction.py")


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


class CheckIncludeDirection(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as top:
            app = os.path.join(top, "app")
            for folder in ("core", "shared", "localization", "local_database_source", "ordering_module",
                           "later_module"):
                os.makedirs(os.path.join(app, folder))
            for relative, text in files.items():
                write(app, relative, text)
            done = subprocess.run([sys.executable, CHECK, app], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_lower_layers_including_each_other_and_the_data_folders_pass(self):
        code, out = self.run_check({
            "core/a/a.cpp": '#include "core/b/b.h"\n#include "shared/toast/t.h"\n#include <QString>\n'
                            '#include "localization/l.h"\n#include "local_database_source/models/m.h"\n'
                            '#include "ordering_module.h"\n',
            "shared/x/x.h": '// #include "ordering_module/cart/cart.h"\n/* #include "ordering_module/c.h" */\n',
            "ordering_module/cart/cart.cpp": '#include "ordering_module/cart/cart.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_each_upward_include_is_named_with_file_and_line(self):
        code, out = self.run_check({
            "core/socket/manager.cpp": '#include "core/x.h"\n#include "ordering_module/cart/cart.h"\n',
            "shared/bars/bar.h": '\n\n  #  include <later_module/thing.h>\n',
            "shared/bars/rel.cpp": '#include "../../ordering_module/view.h"\n',
            "core/a.cpp": '/* a comment\n#include "ordering_module/quoted.h"\n*/\n',
        })
        self.assertEqual(code, 1, out)
        self.assertIn('app/core/socket/manager.cpp:2: includes "ordering_module/cart/cart.h"', out)
        self.assertIn('app/shared/bars/bar.h:3: includes "later_module/thing.h"', out)
        self.assertIn('app/shared/bars/rel.cpp:1: includes "../../ordering_module/view.h"', out)
        self.assertNotIn("quoted.h", out)   # inside a block comment
        self.assertEqual(out.count(": includes "), 3, out)


if __name__ == "__main__":
    unittest.main()
