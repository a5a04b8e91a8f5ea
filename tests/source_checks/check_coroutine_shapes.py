#!/usr/bin/env python3
"""Refuses the coroutine shapes that GCC 12 miscompiles or rejects:

- a braced list or a lambda inside the arguments of a co_await'ed call: GCC 12
  rejects some ("array used as initializer") and frees others twice. Name the
  task first: `auto asking = ask(...); co_await std::move(asking);`
- `co_return m_member;` (or `this->member`): GCC 12 moves the member out, so
  the next call finds it empty. Copy it into a local first.

Usage: check_coroutine_shapes.py FOLDER... ; prints each finding as
file:line: what, and exits 1 when there is one."""

import re
import sys

from source_text import code_only, line_of, sources

_CO_RETURN_MEMBER = re.compile(r'\bco_return\s+(?:this->\w+|m_\w+)\s*;')
_OPENERS = {'(': ')', '[': ']', '{': '}'}


def _await_hazard(code, start):
    """What is wrong with the co_await expression at `start` (after the
    keyword), or None."""
    depth = []
    i = start
    n = len(code)
    while i < n:
        c = code[i]
        if c in _OPENERS:
            if c == '{' and depth:
                return 'a braced list or lambda body inside a co_await call'
            if c == '[' and depth:
                before = code[:i].rstrip()[-1:]
                if before in ('(', ',', '=', '{', ''):
                    return 'a lambda inside a co_await call'
            if c == '{':
                return None   # a block after the expression (a for or if body)
            depth.append(_OPENERS[c])
        elif c in ')]}':
            if not depth:
                return None
            depth.pop()
        elif c in ';,' and not depth:
            return None
        i += 1
    return None


def findings(path, text):
    code = code_only(text)
    out = []
    for match in re.finditer(r'\bco_await\b', code):
        why = _await_hazard(code, match.end())
        if why:
            out.append((path, line_of(code, match.start()), why))
    for match in _CO_RETURN_MEMBER.finditer(code):
        out.append((path, line_of(code, match.start()), 'co_return of a member: copy it into a local first'))
    return out


def main(argv):
    found = []
    for path in sources(argv[1:]):
        with open(path, encoding='utf-8', errors='replace') as source:
            found.extend(findings(path, source.read()))
    for path, line, why in found:
        print(f'{path}:{line}: {why}')
    if found:
        print(f'{len(found)} coroutine shape(s) that GCC 12 mishandles; see docs/CONVENTIONS.md')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
