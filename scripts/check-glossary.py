#!/usr/bin/env python3
"""Fails when a catalog names a domain word otherwise than the glossary (po/glossary.txt) does.

A message whose Russian id holds a glossary word (at the start of a word, any ending) must hold that
language's word (anywhere, any case: German joins words) in each of the four translations.
usage: check-glossary.py [PO_DIR]
"""
import os
import re
import sys

LANGS = ["de_DE", "fr_FR", "en_GB", "es_ES"]


def unquote(text):
    return text[1:-1].replace('\\"', '"').replace("\\n", "\n").replace("\\t", "\t").replace("\\\\", "\\")


def read_po(path):
    """The catalog as {(msgctxt, msgid): msgstr}, the header left out; msgctxt is "" without one."""
    entries, context, field = {}, "", None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines() + [""]
    msgid = msgstr = None
    for line in lines:
        if line.startswith("msgctxt "):
            if msgid is not None and msgstr is not None:
                entries[(context, msgid)] = msgstr
            msgid = msgstr = None
            context, field = unquote(line[8:]), "ctxt"
        elif line.startswith('"') and field == "ctxt":
            context += unquote(line)
        elif line.startswith("msgid "):
            if msgid is not None and msgstr is not None:
                entries[(context, msgid)] = msgstr
                context = ""
            msgid, msgstr, field = unquote(line[6:]), None, "id"
        elif line.startswith("msgstr "):
            msgstr, field = unquote(line[7:]), "str"
        elif line.startswith('"') and field == "id":
            msgid += unquote(line)
        elif line.startswith('"') and field == "str":
            msgstr += unquote(line)
        elif not line.strip():
            field = None
    if msgid is not None and msgstr is not None:
        entries[(context, msgid)] = msgstr
    entries.pop(("", ""), None)
    return entries


def read_glossary(path):
    """[(name, russian regex, {lang: regex})] and the set of message ids left out."""
    terms, exempt = [], set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("except:"):
                exempt.add(line[len("except:"):].strip())
                continue
            name, _, words = line.partition(":")
            parts = [p.strip() for p in words.split("|")]
            if len(parts) != 5:
                sys.exit("%s:%d: expected 'name: ru | de | fr | en | es'" % (path, number))
            ru = re.compile(r"(?<!\w)(?:%s)" % parts[0], re.IGNORECASE)
            terms.append((name.strip(), ru, {l: re.compile(p, re.IGNORECASE) for l, p in zip(LANGS, parts[1:])}))
    return terms, exempt


def main(argv):
    po_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po")
    terms, exempt = read_glossary(os.path.join(po_dir, "glossary.txt"))
    catalogs = {l: read_po(os.path.join(po_dir, l + ".po")) for l in LANGS}
    failures = 0
    for key in sorted(read_po(os.path.join(po_dir, "ru_RU.po"))):
        msgid = key[1]
        if msgid in exempt:
            continue
        for name, ru, words in terms:
            if not ru.search(msgid):
                continue
            for lang in LANGS:
                text = catalogs[lang].get(key)
                if text is not None and not words[lang].search(text):
                    print("%s: %r -> %r lacks the word for '%s' (%s)"
                          % (lang, msgid, text, name, words[lang].pattern))
                    failures += 1
    if failures:
        print("%d translation(s) differ from po/glossary.txt" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
