#!/usr/bin/env python3
"""Fails when app/ hands a literal text to the user instead of a key of the
translation lookup (l10n::tr("key")).

A text is handed to the user when it is an argument of a toast
(CustomToast::show...), of a setter of a widget's text (setText,
setPlaceholderText, setToolTip, setWindowTitle, ...), of a message box, of
the constructor of a label, a button or a list entry, or of the shared
widgets that take a caption. A literal counts when it holds a letter and
reaches the argument as it stands: joined with "+", through a choice
("a ? b : c"), a brace list or a wrapper (QStringLiteral, QLatin1String,
QString::fromUtf8, .arg(...)). A literal inside any other call (a key of the
lookup, a settings key, a format) is not shown as it is and passes. Texts
without a letter ("•", ": ", "%") pass.

Texts with letters that are not words (a unit, a code) are listed, one per
line, in the file given with --exceptions: <file under app's parent> "text".
A listed text that no longer occurs in its file fails the check, so that the
list stays true.

Usage: check_visible_texts.py <app folder> [--exceptions <file>]
"""

import argparse
import bisect
import json
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")

# Which arguments of a call are shown: a list of indices (negative from the
# end) or None for all of them.
ALL = None
CALLS = [
    (r"\bCustomToast::(?:showCustomToast|showFailedCustomToast|showToast|showDetailedFailedCustomToast)", [0]),
    (r"\bCustomToast::show", [1]),
    (r"\bQMessageBox::(?:information|warning|critical|question|about)", ALL),
    (r"\bQInputDialog::get\w+", [1, 2]),
    (r"\bQFileDialog::get\w+", [1]),
    (r"\b(?:setText|setPlaceholderText|setToolTip|setWindowTitle|setStatusTip|setWhatsThis|setTitle|setLabel"
     r"|setLabelText|setInformativeText|setDetailedText|setSpecialValueText|showMessage|setButtonText"
     r"|setHeaderLabels|setHorizontalHeaderLabels|setVerticalHeaderLabels|addItems|addAction|addMenu)", ALL),
    (r"\b(?:setTabText|setItemText|insertItem)", [1]),
    (r"\b(?:addTab|insertTab)", [-1]),
    (r"(?:\.|->)\s*addItem", [0]),
    (r"\baddTitleRow", [2]),
    (r"\baddAnswerButtons", [2, 3]),
    (r"\bCustomAdminAppbar\b(?:\s*[A-Za-z_]\w*)?", [1]),
    (r"\bQMessageBox\b(?:\s*[A-Za-z_]\w*)?", ALL),
    (r"\b(?:QLabel|QPushButton|QToolButton|QCheckBox|QRadioButton|QGroupBox|QAction|QMenu|QListWidgetItem"
     r"|QTableWidgetItem|QStandardItem|BusyButton|FxButton|ElidedLabel|CustomSearchField)\b(?:\s*[A-Za-z_]\w*)?",
     [0]),
]
CALL_PATTERN = re.compile("|".join(f"(?:{pattern})" for pattern, _ in CALLS))
COMPILED = [(re.compile(pattern + r"\s*[({]$"), shown) for pattern, shown in CALLS]
OPENING = re.compile(r"\s*[({]")

# Calls through which a literal still reaches the screen as it is.
TRANSPARENT = {"", "QStringLiteral", "QLatin1String", "QLatin1StringView", "QString", "QStringView", "fromLatin1",
               "fromUtf8", "arg", "u8", "QStringList"}
LETTER = re.compile(r"[^\W\d_]")


def mask(text):
    """The text with comments blanked and the inside of each string or
    character literal replaced by spaces (lines and offsets kept), and the
    literals found as (start, end, value) with start/end around the quotes."""
    out = list(text)
    literals = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            for j in range(i, end):
                out[j] = " "
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for j in range(i, end):
                if out[j] != "\n":
                    out[j] = " "
            i = end
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                      or text[i - 1] in "uUL8"):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            close = text.find(")" + delimiter + '"', open_paren)
            close = n if close < 0 else close
            literals.append((i + 1, close + len(delimiter) + 2, text[open_paren + 1:close]))
            for j in range(i + 2, close + len(delimiter) + 1):
                if out[j] != "\n":
                    out[j] = " "
            i = close + len(delimiter) + 2
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                literals.append((i, j + 1, decode(text[i + 1:j])))
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return "".join(out), literals


def decode(body):
    """The text of a literal's body, its escapes read as C++ reads them."""
    body = re.sub(r"\\U([0-9A-Fa-f]{8})", lambda m: chr(int(m.group(1), 16)), body)
    body = re.sub(r"\\x([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), body)
    try:
        return json.loads('"' + body.replace("\\'", "'").replace("\\?", "?") + '"')
    except ValueError:
        return body


# Markup and placeholders are not words: "<b>%1</b>" shows no text of its own.
NOT_WORDS = re.compile(r"<[^<>]*>|&#?\w+;|%\d+|\{\w+\}")


def has_words(value):
    return bool(LETTER.search(NOT_WORDS.sub(" ", value)))


def closing(masked, open_at):
    """The index of the bracket that closes the one at `open_at`."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    stack = []
    for i in range(open_at, len(masked)):
        c = masked[i]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")}]":
            if not stack or stack.pop() != c:
                return -1
            if not stack:
                return i
    return -1


def split_arguments(masked, start, end):
    """(start, end) of each top-level argument between two offsets."""
    parts, depth, begin = [], 0, start
    for i in range(start, end):
        c = masked[i]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append((begin, i))
            begin = i + 1
    if masked[begin:end].strip():
        parts.append((begin, end))
    return parts


def reaches_as_it_is(masked, start, at):
    """Whether a literal at `at` inside an argument starting at `start` sits
    only inside transparent wrappers."""
    stack = []
    i = start
    while i < at:
        c = masked[i]
        if c in "({[":
            name = ""
            if c == "(":
                match = re.search(r"([A-Za-z_]\w*)\s*$", masked[start:i])
                name = match.group(1) if match else ""
            stack.append(name if c != "[" else "[]")
        elif c in ")}]" and stack:
            stack.pop()
        i += 1
    return all(name in TRANSPARENT for name in stack)


def in_condition(masked, at, end):
    """Whether the literal ending at `at` is part of a test: compared
    ("x == "a"") or the condition of a choice ("flag("a") ? b : c")."""
    before = masked[:at].rstrip()
    before = re.sub(r"(?:\b[A-Za-z_][\w:]*\s*\(\s*)+$", "", before).rstrip()
    if before.endswith(("==", "!=")):
        return True
    depth = lowest = 0
    for i in range(at, end):
        c = masked[i]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
            lowest = min(lowest, depth)
        elif depth == lowest:
            if masked.startswith("==", i) or masked.startswith("!=", i) or c == "?":
                return True
            if c in ":," and not masked.startswith("::", i) and masked[i - 1] != ":":
                return False
    return False


def shown_literals(text):
    """(line, literal) for each literal with a letter handed to the user."""
    return sorted({(text.count("\n", 0, start) + 1, value) for start, _, value in shown_spans(text)})


def shown_spans(text):
    """(start, end, literal) for each literal with a letter handed to the user."""
    masked, literals = mask(text)
    starts = [start for start, _, _ in literals]
    found = []
    for match in CALL_PATTERN.finditer(masked):
        opening = OPENING.match(masked, match.end())
        if not opening:
            continue
        head = masked[match.start():opening.end()]
        shown = next((indices for pattern, indices in COMPILED if pattern.match(head)), ALL)
        open_at = opening.end() - 1
        close_at = closing(masked, open_at)
        if close_at < 0:
            continue
        arguments = split_arguments(masked, open_at + 1, close_at)
        if shown is not ALL:
            arguments = [arguments[index] for index in shown if -len(arguments) <= index < len(arguments)]
        for begin, end in arguments:
            for lit_start, lit_end, value in literals[bisect.bisect_left(starts, begin):bisect.bisect_left(starts, end)]:
                if (begin <= lit_start < end and has_words(value) and reaches_as_it_is(masked, begin, lit_start)
                        and not in_condition(masked, lit_end, end)):
                    found.append((lit_start, lit_end, value))
    return sorted(set(found))


def read_exceptions(path):
    listed = set()
    if not path:
        return listed
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            shown, quoted = line.split(" ", 1)
            listed.add((shown, json.loads(quoted)))
    return listed


def offences(app, exceptions):
    top = os.path.dirname(app)
    found, excused = [], set()
    for folder, dirs, files in os.walk(app):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, top).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for line, value in shown_literals(text):
                if (shown, value) in exceptions:
                    excused.add((shown, value))
                    continue
                found.append(f"{shown}:{line}: shows the literal text {json.dumps(value, ensure_ascii=False)}")
    for shown, value in sorted(exceptions - excused):
        found.append(f"{shown}: no longer shows {json.dumps(value, ensure_ascii=False)}: delete its exception")
    return found


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that app/ shows no literal text past the lookup.")
    parser.add_argument("app")
    parser.add_argument("--exceptions", help="texts with letters that are not words, one a line")
    args = parser.parse_args(argv[1:])
    if not os.path.isdir(args.app):
        parser.error(f"{args.app} is not a folder")
    try:
        exceptions = read_exceptions(args.exceptions)
    except (OSError, ValueError) as error:
        print(f"check_visible_texts: {error}", file=sys.stderr)
        return 2
    found = offences(os.path.abspath(args.app), exceptions)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} literal text(s) reach the screen past the translation lookup: give each a key in "
              "assets/lang/en/<module>.json and show l10n::tr(\"key\").")
        return 1
    print("Every text app/ shows goes through the translation lookup.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
