#!/usr/bin/env python3
"""The source checks on small made-up sources: what each refuses and what it
lets through (comments, strings, named tasks, a listed exception)."""

import os
import subprocess
import sys
import tempfile
import unittest

import check_coroutine_shapes
import check_json_reader

HERE = os.path.dirname(os.path.abspath(__file__))


class CoroutineShapes(unittest.TestCase):
    def lines(self, text):
        return [line for _, line, _ in check_coroutine_shapes.findings('x.cpp', text)]

    def test_refused(self):
        cases = {
            'braced list': 'co_await move(a, b, fill(t, {{"{w}", w}}));',
            'empty braces': 'ok = co_await dispatch(page, printer, {});',
            'lambda': 'co_await download(where, [] { fail(); }, tables);',
            'capturing lambda': 'co_await run(x, [&](int v) { return v; });',
            'member returned': 'co_return m_ok;',
            'member through this': 'co_return this->list;',
        }
        for name, code in cases.items():
            with self.subTest(name):
                self.assertEqual(self.lines('void f() {\n' + code + '\n}'), [2])

    def test_let_through(self):
        cases = {
            'named task': 'auto asking = ask({1, 2}, [] {}); co_await std::move(asking);',
            'plain call': 'const bool ok = co_await save(list[0], name);',
            'range for body': 'for (const auto &x : co_await load(id)) { use(x); }',
            'if body': 'if (co_await check(a)) { co_return; }',
            'in a comment': '// co_await f({1});\n/* co_return m_x; */',
            'in a string': 'log("co_await f({1}) and co_return m_x;");',
            'local returned': 'const bool ok = m_ok; co_return ok;',
            'await in an argument list': 'use(co_await a(), [] { return 1; });',
        }
        for name, code in cases.items():
            with self.subTest(name):
                self.assertEqual(self.lines('void f() {\n' + code + '\n}'), [])


class JsonReader(unittest.TestCase):
    def run_check(self, files, exceptions=''):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, 'w') as out:
                    out.write(text)
            listed = os.path.join(root, 'exceptions.txt')
            with open(listed, 'w') as out:
                out.write(exceptions)
            done = subprocess.run([sys.executable, os.path.join(HERE, 'check_json_reader.py'),
                                   os.path.join(root, 'app'), '--root', root, '--reader', 'app/utils/reader.cpp',
                                   '--exceptions', listed], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_parses_outside_the_reader_are_refused(self):
        for code in ('auto v = json::parse(text, nullptr, false);', 'nlohmann::ordered_json::parse(t);',
                     'QJsonDocument::fromJson(bytes).object();', 'json::accept(t);',
                     'json::from_cbor(bytes);'):
            with self.subTest(code):
                status, out = self.run_check({'app/a.cpp': 'void f() {\n' + code + '\n}\n'})
                self.assertEqual(status, 1)
                self.assertIn('a.cpp:2:', out)

    def test_the_reader_comments_and_listed_files_pass(self):
        status, out = self.run_check({
            'app/utils/reader.cpp': 'Json r() { return json::parse(t, nullptr, false); }\n',
            'app/b.cpp': '// json::parse is never called here\nauto s = "json::parse(";\n',
            'app/c.cpp': 'QJsonDocument::fromJson(line);\n',
        }, 'app/c.cpp: a local hand-off\n')
        self.assertEqual((status, out), (0, ''))

    def test_a_stale_or_unexplained_exception_fails(self):
        status, out = self.run_check({'app/b.cpp': 'int x;\n'}, 'app/b.cpp: once parsed\n')
        self.assertEqual(status, 1)
        self.assertIn('parses nothing any more', out)
        status, out = self.run_check({'app/b.cpp': 'int x;\n'}, 'app/b.cpp\n')
        self.assertNotEqual(status, 0)


if __name__ == '__main__':
    unittest.main()
