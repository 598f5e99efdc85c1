#!/usr/bin/env python3
"""Fails when the program's sources hold a text the catalogs cannot translate.

- A narrow string literal with Cyrillic letters (outside comments): under the "C" locale it turns into
  an empty wxString.
- A message id marked for translation (_, wxTRANSLATE, wxGetTranslation, wxGETTEXT_IN_CONTEXT) that
  po/ru_RU.po lacks in that context: it would show in Russian whatever the language.
Tests, benchmarks and fuzz targets are left out.
usage: check-literals.py [SOURCE_DIR]
"""
import os
import re
import subprocess
import sys
import tempfile

SKIPPED = ("tests/", "bench/", "fuzz/", "build")  # folders, from the root
CYRILLIC = re.compile("[\u0400-\u04ff]")
# A string literal, a character literal or a comment, each taken whole so that one never starts inside another.
TOKEN = re.compile(r'(?P<prefix>\b(?:L|u8|u|U))?"(?P<text>(?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/',
                   re.DOTALL)


def sources(root):
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if not d.startswith(".") and
                   not (os.path.normpath(os.path.join(relative, d)) + "/").startswith(SKIPPED)]
        for name in files:
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def narrow_cyrillic(path, text):
    found = []
    for match in TOKEN.finditer(text):
        literal = match.group("text")
        if literal is not None and match.group("prefix") is None and CYRILLIC.search(literal):
            line = text.count("\n", 0, match.start()) + 1
            found.append("%s:%d: narrow Cyrillic literal \"%s\"" % (path, line, literal[:60]))
    return found


def catalog_ids(path):
    """The ids of a catalog; an id with a context as the context, "\\x04" and the id, as gettext keys it."""
    ids, context, current, field = set(), "", None, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines() + [""]:
            if line.startswith("msgctxt "):
                context, field = line[9:-1], "ctxt"
            elif line.startswith('"') and field == "ctxt":
                context += line[1:-1]
            elif line.startswith("msgid "):
                current, field = line[7:-1], "id"
            elif line.startswith('"') and field == "id":
                current += line[1:-1]
            else:
                if current is not None and field == "id":
                    ids.add(context + "\x04" + current if context else current)
                    context = ""
                field = None if not line.startswith("msgstr") else "str"
    ids.discard("")
    return ids


def marked_ids(root, paths):
    """The ids xgettext finds; wide prefixes are dropped first, since it cuts L"a" L"b" at the second."""
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for path in paths:
            with open(path, encoding="utf-8") as f:
                text = re.sub(r'\bL"', '"', f.read())
            copy = os.path.join(work, os.path.relpath(path, root))
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            with open(copy, "w", encoding="utf-8") as f:
                f.write(text)
            copies.append(copy)
        pot = os.path.join(work, "code.pot")
        subprocess.run(["xgettext", "-C", "--from-code=UTF-8", "--no-location", "-k_", "-kwxTRANSLATE",
                        "-kwxGetTranslation", "-kwxPLURAL:1,2", "-kwxGETTEXT_IN_CONTEXT:1c,2", "-o", pot] + copies,
                       check=True)
        return catalog_ids(pot) if os.path.exists(pot) else set()


def described(key):
    context, _, text = key.rpartition("\x04")
    return '"%s" in the context "%s"' % (text, context) if context else '"%s"' % text


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    paths = sorted(sources(root))
    failures = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            failures += narrow_cyrillic(os.path.relpath(path, root), f.read())
    known = catalog_ids(os.path.join(root, "po", "ru_RU.po"))
    failures += ["not in po/ru_RU.po: %s" % described(text) for text in sorted(marked_ids(root, paths) - known)]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
