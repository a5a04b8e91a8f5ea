#!/usr/bin/env python3
"""Refuses a JSON parse outside the one depth-limited reader
(app/core/utils/json_utils): every reply, file, push or LAN frame is read
there, so a text nested too deep is refused instead of running the parser's
recursion off the stack.

Usage: check_json_reader.py FOLDER... --root DIR --reader FILE --exceptions FILE
An exception is a line "path: why" (path relative to --root); a listed path
that no longer parses anything is reported too, so the list stays true."""

import argparse
import os
import re
import sys

from source_text import code_only, line_of, sources

_PARSES = re.compile(
    r'\b(?:json|ordered_json|basic_json\s*<[^>]*>)\s*::\s*(?:parse|accept|from_cbor|from_msgpack|from_bson|from_ubjson|from_bjdata)\s*\('
    r'|\bQJsonDocument\s*::\s*fromJson\s*\('
    r'|\bQCborValue\s*::\s*fromCbor\s*\('
    r'|\bQJsonDocument\s*::\s*fromBinaryData\s*\(')


def read_exceptions(path):
    listed = {}
    with open(path, encoding='utf-8') as lines:
        for number, line in enumerate(lines, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            name, _, why = line.partition(':')
            if not why.strip():
                raise SystemExit(f'{path}:{number}: an exception needs its reason ("path: why")')
            listed[name.strip()] = why.strip()
    return listed


def findings(path, text):
    code = code_only(text)
    return [line_of(code, m.start()) for m in _PARSES.finditer(code)]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument('folders', nargs='+')
    parser.add_argument('--root', required=True)
    parser.add_argument('--reader', required=True)
    parser.add_argument('--exceptions', required=True)
    args = parser.parse_args(argv[1:])
    listed = read_exceptions(args.exceptions)
    reader = os.path.normpath(os.path.join(args.root, args.reader))
    bad = []
    used = set()
    for path in sources(args.folders):
        if os.path.normpath(path) == reader:
            continue
        with open(path, encoding='utf-8', errors='replace') as source:
            lines = findings(path, source.read())
        if not lines:
            continue
        relative = os.path.relpath(path, args.root)
        if relative in listed:
            used.add(relative)
            continue
        bad.extend((relative, line) for line in lines)
    for relative, line in bad:
        print(f'{relative}:{line}: a JSON parse outside {args.reader}: read outside data with jsonutil::parse')
    stale = sorted(set(listed) - used)
    for relative in stale:
        print(f'{args.exceptions}: "{relative}" parses nothing any more: drop it from the list')
    return 1 if bad or stale else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
