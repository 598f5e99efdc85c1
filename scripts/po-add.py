#!/usr/bin/env python3
"""Adds one message to all five catalogs (skips a message id already there).

usage: po-add.py [--context CONTEXT] MSGID DE FR EN ES
The Russian catalog gets the message id itself. With a context the message is one of its own beside the
same id without one (msgctxt; the code reads it with wxGETTEXT_IN_CONTEXT). Texts are UTF-8; "\\n" in an argument is a line break.
Safe to run from several processes at once (the catalogs are locked while written).
"""
import fcntl
import os
import sys

LANGS = ["de_DE", "fr_FR", "en_GB", "es_ES", "ru_RU"]
PO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po")


def quote(text):
    text = text.replace("\\n", "\n")
    out = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = out.split("\n")
    if len(lines) == 1:
        return '"' + out + '"'
    parts = [l + "\\n" for l in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join('"' + p + '"' for p in parts)


def has_entry(content, context, qid):
    """Whether the catalog holds the id in that context (None: the id without a context)."""
    needle = "\nmsgid " + qid + "\n"
    start = content.find(needle)
    while start >= 0:
        previous = content[content.rfind("\n", 0, start) + 1:start]
        if previous == "msgctxt " + quote(context) if context is not None else not previous.startswith("msgctxt "):
            return True
        start = content.find(needle, start + 1)
    return False


def main(argv):
    context = None
    if len(argv) > 2 and argv[1] == "--context":
        context, argv = argv[2], argv[:1] + argv[3:]
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    msgid, de, fr, en, es = argv[1:]
    values = {"de_DE": de, "fr_FR": fr, "en_GB": en, "es_ES": es, "ru_RU": msgid}
    qid = quote(msgid)
    entry = ("msgctxt " + quote(context) + "\n" if context is not None else "") + "msgid " + qid + "\n"
    with open(os.path.join(PO_DIR, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for lang in LANGS:
            path = os.path.join(PO_DIR, lang + ".po")
            with open(path, encoding="utf-8") as f:
                content = f.read()
            if has_entry(content, context, qid):
                continue
            with open(path, "a", encoding="utf-8") as f:
                f.write(("" if content.endswith("\n\n") else "\n") + entry + "msgstr " + quote(values[lang]) + "\n\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
