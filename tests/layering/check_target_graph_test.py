#!/usr/bin/env python3
"""The link-graph check against small made-up projects, configured with the
real CMake and the real graph export, and against graph files written by
hand: what it must report and what it must leave alone."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_target_graph.py")
CONVENTIONS = "      base: core shared\n      widget-free: core\n"
OPTIONS = {"cmake": "cmake", "graph_module": os.path.join(HERE, "..", "..", "cmake", "TablorixTargetGraph.cmake")}


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def run_check(top, graph_file, known_links=None):
    write(top, "docs/CONVENTIONS.md", CONVENTIONS)
    command = [sys.executable, CHECK, graph_file, "--app", os.path.join(top, "app"),
               "--conventions", os.path.join(top, "docs/CONVENTIONS.md")]
    if known_links is not None:
        write(top, "known.txt", known_links)
        command += ["--known-links", os.path.join(top, "known.txt")]
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class ConfiguredProjects(unittest.TestCase):
    """app/ of a made-up project: core/a, core/b and shared/ui, each with its
    CMakeLists; `links` adds target_link_libraries lines to app/'s own."""

    def configure(self, links):
        top = tempfile.mkdtemp(prefix="graph-")
        self.addCleanup(subprocess.run, ["rm", "-rf", top])
        module = os.path.abspath(OPTIONS["graph_module"]).replace("\\", "/")
        write(top, "CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.25)\nproject(made_up LANGUAGES NONE)\n"
              f"include([[{module}]])\n"
              "add_library(Qt6::Widgets INTERFACE IMPORTED)\n"
              "add_subdirectory(app)\n"
              "cmake_language(DEFER CALL tablorix_export_target_graph \"${CMAKE_SOURCE_DIR}/app\" "
              "\"${CMAKE_BINARY_DIR}/graph.json\")\n")
        write(top, "app/CMakeLists.txt",
              "add_subdirectory(core/a)\nadd_subdirectory(core/b)\nadd_subdirectory(shared/ui)\n" + links)
        write(top, "app/core/a/CMakeLists.txt", "add_library(core_a INTERFACE)\n")
        write(top, "app/core/b/CMakeLists.txt", "add_library(core_b INTERFACE)\n"
                                                "target_link_libraries(core_b INTERFACE core_a)\n")
        write(top, "app/shared/ui/CMakeLists.txt", "add_library(shared_ui INTERFACE)\n"
                                                   "target_link_libraries(shared_ui INTERFACE core_b Qt6::Widgets)\n")
        build = os.path.join(top, "build")
        done = subprocess.run([OPTIONS["cmake"], "-S", top, "-B", build], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return top, os.path.join(build, "graph.json")

    def test_links_that_point_down_pass(self):
        top, graph = self.configure("")
        code, out = run_check(top, graph)
        self.assertEqual(code, 0, out)
        self.assertIn("The 3 targets of app/ link no cycle", out)

    def test_a_cmake_cycle_is_named_with_its_folders(self):
        top, graph = self.configure("target_link_libraries(core_a INTERFACE shared_ui)\n")
        code, out = run_check(top, graph)
        self.assertEqual(code, 1, out)
        self.assertIn("library cycle: core_a (app/core/a) -> shared_ui (app/shared/ui) -> "
                      "core_b (app/core/b) -> core_a (app/core/a)", out)

    def test_a_widget_free_library_that_reaches_widgets_is_named_with_its_path(self):
        top, graph = self.configure("target_link_libraries(core_b INTERFACE Qt6::Widgets)\n")
        code, out = run_check(top, graph)
        self.assertEqual(code, 1, out)
        self.assertIn("core_b (app/core/b) links Qt6::Widgets (core_b -> Qt6::Widgets): app/core/ is widget-free",
                      out)
        self.assertNotIn("core_a (app/core/a) links", out)


class WrittenGraphs(unittest.TestCase):
    def check(self, targets, known_links=None):
        top = tempfile.mkdtemp(prefix="graph-")
        self.addCleanup(subprocess.run, ["rm", "-rf", top])
        app = os.path.join(top, "app")
        graph = {name: {"type": kind, "folder": os.path.join(app, folder), "links": links, "sources": []}
                 for name, (kind, folder, links) in targets.items()}
        write(top, "graph.json", json.dumps(graph))
        return run_check(top, os.path.join(top, "graph.json"), known_links)

    def test_a_known_link_excuses_only_itself_and_a_stale_one_fails(self):
        targets = {
            "service": ("STATIC_LIBRARY", "core/service", ["ui"]),
            "setup": ("STATIC_LIBRARY", "core/setup", ["service"]),
            "other": ("STATIC_LIBRARY", "core/other", ["ui"]),
            "ui": ("STATIC_LIBRARY", "shared/ui", ["Qt6::Widgets"]),
        }
        code, out = self.check(targets, known_links="# why\nservice ui\nother ui  # until mended\n")
        self.assertEqual(code, 0, out)
        self.assertIn("known link: service reaches Qt Widgets through ui", out)
        code, out = self.check(targets, known_links="service ui\n")
        self.assertEqual(code, 1, out)
        self.assertIn("other (app/core/other) links Qt6::Widgets (other -> ui -> Qt6::Widgets)", out)
        self.assertNotIn("setup (", out)   # it reaches widgets only through the known link
        targets["ui"] = ("STATIC_LIBRARY", "shared/ui", ["Qt6::Gui"])
        code, out = self.check(targets, known_links="service ui\nother ui\nsetup ui\n")
        self.assertEqual(code, 1, out)
        self.assertIn("service no longer links Qt Widgets through ui: delete its known link", out)
        self.assertIn("setup no longer links Qt Widgets through ui: delete its known link", out)

    def test_each_cycle_is_reported_once_and_a_library_linking_itself_too(self):
        code, out = self.check({
            "a": ("STATIC_LIBRARY", "shared/a", ["b", "Qt6::Core"]),
            "b": ("STATIC_LIBRARY", "shared/b", ["c"]),
            "c": ("STATIC_LIBRARY", "shared/c", ["a", "d"]),
            "d": ("STATIC_LIBRARY", "shared/d", ["e"]),
            "e": ("STATIC_LIBRARY", "shared/e", ["d"]),
            "f": ("STATIC_LIBRARY", "shared/f", ["f"]),
            "g": ("STATIC_LIBRARY", "shared/g", ["a", "d"]),
        })
        self.assertEqual(code, 1, out)
        self.assertEqual(out.count("library cycle:"), 3, out)
        self.assertIn("library cycle: a (app/shared/a) -> b (app/shared/b) -> c (app/shared/c) -> a", out)
        self.assertIn("library cycle: d (app/shared/d) -> e (app/shared/e) -> d", out)
        self.assertIn("library cycle: f (app/shared/f) -> f", out)

    def test_widgets_reached_through_another_library_fail_and_a_plugin_may_link_them(self):
        # (core library's links, whether it fails)
        rows = [
            (["Qt6::Widgets"], True),
            (["Qt6::MultimediaWidgets"], True),
            (["ui"], True),   # through a library that links widgets
            (["Qt6::Gui", "model"], False),
        ]
        for links, fails in rows:
            with self.subTest(links=links):
                code, out = self.check({
                    "service": ("STATIC_LIBRARY", "core/service", links),
                    "ui": ("STATIC_LIBRARY", "shared/ui", ["model", "Qt6::Widgets"]),
                    "model": ("STATIC_LIBRARY", "core/model", ["Qt6::Core"]),
                    "camera": ("MODULE_LIBRARY", "core/media/plugin", ["Qt6::Widgets"]),
                })
                self.assertEqual(code, 1 if fails else 0, out)
                if fails:
                    self.assertIn("service (app/core/service) links Qt6::", out)
                self.assertNotIn("camera", out)
        code, out = self.check({"service": ("STATIC_LIBRARY", "core/service", ["ui"]),
                                "ui": ("STATIC_LIBRARY", "shared/ui", ["Qt6::Widgets"])})
        self.assertIn("(service -> ui -> Qt6::Widgets)", out)

    def test_a_graph_that_cannot_be_read_is_an_error_of_its_own(self):
        top = tempfile.mkdtemp(prefix="graph-")
        self.addCleanup(subprocess.run, ["rm", "-rf", top])
        for text in ("not json", "{}", '{"a": 1}'):
            with self.subTest(text=text):
                write(top, "graph.json", text)
                code, out = run_check(top, os.path.join(top, "graph.json"))
                self.assertEqual(code, 2, out)
                self.assertIn("check_target_graph:", out)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--cmake")
    parser.add_argument("--graph-module")
    known, rest = parser.parse_known_args()
    OPTIONS["cmake"] = known.cmake or OPTIONS["cmake"]
    OPTIONS["graph_module"] = known.graph_module or OPTIONS["graph_module"]
    unittest.main(argv=[sys.argv[0]] + rest)
