"""Reading C++ sources for the source checks: comments and the insides of
string and character literals are blanked (newlines kept), so that a check
sees only code and reports the right line."""

import os
import re

_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^()\\ ]{0,16})\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                    re.S)


def _blank(match):
    text = match.group(0)
    if text.startswith('//') or text.startswith('/*'):
        return re.sub(r'[^\n]', ' ', text)
    quote = '"' if '"' in text[:3] else "'"
    first = text.index(quote)
    body = re.sub(r'[^\n]', ' ', text[first + 1:-1])
    return text[:first + 1] + body + quote


def code_only(text):
    return _TOKEN.sub(_blank, text)


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def sources(roots, suffixes=('.cpp', '.h', '.hpp', '.cc')):
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if name.endswith(suffixes):
                    yield os.path.join(folder, name)
