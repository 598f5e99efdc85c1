#!/usr/bin/env python3
"""Adds one message to all five catalogs (skips a message already there).

usage: po-add.py [--context CONTEXT] MSGID DE FR EN ES
The Russian catalog gets the message id itself. Texts are UTF-8; "\\n" in an argument is a line break.
With --context the entry gets that msgctxt: a message id that also stands for a text of another meaning
(read in the code with wxGETTEXT_IN_CONTEXT or wxTRANSLATE_IN_CONTEXT).
Safe to run from several processes at once (the catalogs are locked while written).
"""
import fcntl
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from po_catalog import quote, read_entries  # noqa: E402

LANGS = ["de_DE", "fr_FR", "en_GB", "es_ES", "ru_RU"]
PO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po")


def main(argv):
    args = argv[1:]
    context = None
    if len(args) >= 2 and args[0] == "--context":
        context, args = args[1].replace("\\n", "\n"), args[2:]
    if len(args) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    msgid, de, fr, en, es = (a.replace("\\n", "\n") for a in args)
    values = {"de_DE": de, "fr_FR": fr, "en_GB": en, "es_ES": es, "ru_RU": msgid}
    head = ("msgctxt " + quote(context) + "\n" if context is not None else "") + "msgid " + quote(msgid) + "\n"
    with open(os.path.join(PO_DIR, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for lang in LANGS:
            path = os.path.join(PO_DIR, lang + ".po")
            if (context, msgid) in read_entries(path):
                continue
            with open(path, encoding="utf-8") as f:
                separator = "" if f.read().endswith("\n\n") else "\n"  # a blank line between entries
            with open(path, "a", encoding="utf-8") as f:
                f.write(separator + head + "msgstr " + quote(values[lang]) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
