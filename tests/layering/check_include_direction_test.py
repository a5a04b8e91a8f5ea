#!/usr/bin/env python3
"""The include-direction check against small made-up trees: what it must
report (with file and line) and what it must leave alone."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_include_direction.py")

# The order of the made-up trees, written as the conventions file writes it.
CONVENTIONS = """# Conventions

      base: core localization shared local_database_source
      feature: print_module ordering_module
      feature: `ManageTable`
      root: startup
"""
FOLDERS = ("core", "shared", "localization", "local_database_source", "print_module", "ordering_module",
           "ManageTable", "startup")


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


class CheckIncludeDirection(unittest.TestCase):
    def run_check(self, files, folders=FOLDERS, conventions=CONVENTIONS, exceptions=None, targets=None,
                  widgets=None):
        """`targets`: library name -> (type, folder under app/, sources under
        app/), written as the configure's graph; `widgets`: the names of the
        QtWidgets headers."""
        with tempfile.TemporaryDirectory() as top:
            app = os.path.join(top, "app")
            for folder in folders:
                os.makedirs(os.path.join(app, folder))
            for relative, text in files.items():
                write(app, relative, text)
            if conventions is not None:
                write(top, "docs/CONVENTIONS.md", conventions)
            command = [sys.executable, CHECK, app]
            if exceptions is not None:
                write(top, "exceptions.txt", exceptions)
                command += ["--exceptions", os.path.join(top, "exceptions.txt")]
            if targets is not None:
                graph = {name: {"type": kind, "folder": os.path.join(app, folder), "links": [],
                                "sources": [os.path.join(app, source) for source in sources]}
                         for name, (kind, folder, sources) in targets.items()}
                write(top, "graph.json", json.dumps(graph))
                command += ["--targets", os.path.join(top, "graph.json")]
            if widgets is not None:
                for name in widgets:
                    write(top, f"QtWidgets/{name}", "")
                command += ["--widgets-headers", os.path.join(top, "QtWidgets")]
            done = subprocess.run(command, capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_lower_layers_including_each_other_and_the_data_folders_pass(self):
        code, out = self.run_check({
            "core/a/a.cpp": '#include "core/b/b.h"\n#include "shared/toast/t.h"\n#include <QString>\n'
                            '#include "localization/l.h"\n#include "local_database_source/models/m.h"\n'
                            '#include "ordering_module.h"\n#include "app/shared/x.h"\n',
            "shared/x/x.h": '// #include "ordering_module/cart/cart.h"\n/* #include "ordering_module/c.h" */\n',
            "ordering_module/cart/cart.cpp": '#include "ordering_module/cart/cart.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_each_upward_include_is_named_with_file_and_line(self):
        code, out = self.run_check({
            "core/socket/manager.cpp": '#include "core/x.h"\n#include "ordering_module/cart/cart.h"\n',
            "shared/bars/bar.h": '\n\n  #  include <ManageTable/thing.h>\n',
            "shared/bars/rel.cpp": '#include "../../ordering_module/view.h"\n',
            "core/a.cpp": '/* a comment\n#include "ordering_module/quoted.h"\n*/\n',
        })
        self.assertEqual(code, 1, out)
        self.assertIn('app/core/socket/manager.cpp:2: includes "ordering_module/cart/cart.h"', out)
        self.assertIn('app/shared/bars/bar.h:3: includes "ManageTable/thing.h"', out)
        self.assertIn('app/shared/bars/rel.cpp:1: includes "../../ordering_module/view.h"', out)
        self.assertNotIn("quoted.h", out)   # inside a block comment
        self.assertEqual(out.count(": includes "), 3, out)

    def test_feature_modules_include_only_those_listed_before_them(self):
        # (file, include, whether it breaks the order)
        rows = [
            ("ordering_module/a.cpp", "print_module/p.h", False),
            ("ordering_module/a.cpp", "app/print_module/p.h", False),
            ("ordering_module/a.cpp", "ordering_module/b.h", False),
            ("ordering_module/a.cpp", "shared/s.h", False),
            ("ordering_module/a.cpp", "QCoro/QCoroTask", False),
            ("ordering_module/a.cpp", "ManageTable/m.h", True),
            ("ordering_module/a.cpp", "app/ManageTable/m.h", True),
            ("ordering_module/view/a.cpp", "../../ManageTable/m.h", True),
            ("print_module/a.h", "ordering_module/o.h", True),
            ("core/a.cpp", "app/ordering_module/o.h", True),
            ("ManageTable/a.cpp", "startup/root.h", True),
            ("startup/root.cpp", "ManageTable/m.h", False),
            ("startup/root.cpp", "app/ManageTable/m.h", False),
        ]
        for source, include, breaks in rows:
            with self.subTest(source=source, include=include):
                code, out = self.run_check({source: f'#include "{include}"\n'})
                self.assertEqual(code, 1 if breaks else 0, out)
                if breaks:
                    self.assertIn(f'app/{source}:1: includes "{include}"', out)

    def test_the_order_comes_from_the_conventions_file(self):
        files = {"print_module/a.h": '#include "ordering_module/o.h"\n'}
        swapped = CONVENTIONS.replace("print_module ordering_module", "ordering_module print_module")
        self.assertEqual(self.run_check(files)[0], 1)
        self.assertEqual(self.run_check(files, conventions=swapped)[0], 0)
        code, out = self.run_check(files, conventions="# Conventions without an order\n")
        self.assertEqual(code, 2, out)
        self.assertIn("no module order", out)

    def test_a_folder_missing_from_the_order_is_reported(self):
        code, out = self.run_check({}, folders=FOLDERS + ("later_module",))
        self.assertEqual(code, 1, out)
        self.assertIn("app/later_module/: not in the module order", out)

    def test_known_exceptions_pass_and_a_stale_one_fails(self):
        files = {"print_module/a.h": '#include "ordering_module/o.h"\n#include "ManageTable/m.h"\n'}
        listed = ("# why\napp/print_module/a.h ordering_module/o.h\n"
                  "app/print_module/a.h ManageTable/m.h   # until mended\n")
        code, out = self.run_check(files, exceptions=listed)
        self.assertEqual(code, 0, out)
        self.assertIn('known exception: app/print_module/a.h includes "ordering_module/o.h"', out)
        # Excused by file and include, not by line: one listed include excuses no other.
        code, out = self.run_check(files, exceptions="app/print_module/a.h ordering_module/o.h\n")
        self.assertEqual(code, 1, out)
        self.assertIn('app/print_module/a.h:2: includes "ManageTable/m.h"', out)
        code, out = self.run_check({"print_module/a.h": "\n"}, exceptions=listed)
        self.assertEqual(code, 1, out)
        self.assertIn('app/print_module/a.h: no longer includes "ordering_module/o.h": delete its known exception',
                      out)

    # Two libraries of shared/ that include each other, which the folder order
    # cannot see; the language library's header is not in its source list.
    LIBRARIES = {
        "drawer": ("STATIC_LIBRARY", "shared/drawer", ["shared/drawer/drawer.cpp", "shared/drawer/drawer.h"]),
        "language": ("STATIC_LIBRARY", "shared/language", ["shared/language/screen.cpp"]),
        "socket_client": ("STATIC_LIBRARY", "core/socket", ["core/socket/client.cpp"]),
        "socket": ("STATIC_LIBRARY", "core/socket", ["core/socket/manager.cpp"]),
        "camera": ("MODULE_LIBRARY", "core/media/plugin", ["core/media/plugin/camera.cpp"]),
    }

    def test_an_include_cycle_between_libraries_is_named_with_one_include_of_each_step(self):
        files = {
            "shared/drawer/drawer.h": "\n",
            "shared/drawer/drawer.cpp": '#include "shared/drawer/drawer.h"\n#include "shared/language/screen.h"\n',
            "shared/language/screen.h": "\n",
            "shared/language/screen.cpp": '#include "screen.h"\n',
        }
        code, out = self.run_check(files, targets=self.LIBRARIES)
        self.assertEqual(code, 0, out)
        files["shared/language/screen.cpp"] += '#include "../drawer/drawer.h"\n'
        self.assertEqual(self.run_check(files)[0], 0)   # the folder order alone sees nothing
        code, out = self.run_check(files, targets=self.LIBRARIES)
        self.assertEqual(code, 1, out)
        self.assertIn('library cycle through includes: drawer -> language -> drawer '
                      '(app/shared/drawer/drawer.cpp:2 includes "shared/language/screen.h"; '
                      'app/shared/language/screen.cpp:2 includes "../drawer/drawer.h")', out)

    def test_an_unlisted_file_belongs_to_the_library_of_its_folder(self):
        # socket/ defines two libraries; the unlisted header of socket/client/
        # goes with the one named after its folder, so the manager's include of
        # it and the client's of the manager make a cycle.
        files = {
            "core/socket/client/packet.h": '#include "core/socket/manager.h"\n',
            "core/socket/manager.h": "\n",
            "core/socket/manager.cpp": '#include "core/socket/client/packet.h"\n',
        }
        code, out = self.run_check(files, targets=self.LIBRARIES)
        self.assertEqual(code, 1, out)
        self.assertIn("library cycle through includes: socket -> socket_client -> socket", out)

    def test_a_widget_free_folder_includes_no_qt_widgets_header(self):
        widgets = ("QWidget", "QLabel", "QDialog")
        # (file, include, whether it fails)
        rows = [
            ("core/a/a.cpp", "<QWidget>", True),
            ("core/a/a.h", "<QtWidgets/QLabel>", True),
            ("core/a/a.cpp", "<QtWidgets>", True),
            ("core/a/a.cpp", "<QImage>", False),
            ("core/a/a.cpp", "<QString>", False),
            ("shared/a/a.cpp", "<QDialog>", False),
            ("core/media/plugin/camera.cpp", "<QLabel>", False),   # a plug-in beside app.so
        ]
        conventions = CONVENTIONS + "      widget-free: core\n"
        for source, include, fails in rows:
            with self.subTest(source=source, include=include):
                code, out = self.run_check({source: f"#include {include}\n"}, conventions=conventions,
                                           targets=self.LIBRARIES, widgets=widgets)
                self.assertEqual(code, 1 if fails else 0, out)
                if fails:
                    self.assertIn(f"app/{source}:1: includes {include} (app/core/ is widget-free)", out)
        code, out = self.run_check({"core/a/a.cpp": "#include <QWidget>\n"}, targets=self.LIBRARIES, widgets=widgets)
        self.assertEqual(code, 0, out)   # no folder is named widget-free


if __name__ == "__main__":
    unittest.main()
