#!/usr/bin/env python3
"""Fails when a catalog names a domain word otherwise than the glossary (po/glossary.txt) does.

A message whose Russian id holds a glossary word (at the start of a word, any ending) must hold that
language's word (anywhere, any case: German joins words) in each of the four translations; the "&" that
marks a mnemonic may stand inside the word.
usage: check-glossary.py [PO_DIR]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from po_catalog import read_entries  # noqa: E402

LANGS = ["de_DE", "fr_FR", "en_GB", "es_ES"]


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
    catalogs = {l: read_entries(os.path.join(po_dir, l + ".po")) for l in LANGS}
    failures = 0
    for key in sorted(read_entries(os.path.join(po_dir, "ru_RU.po")), key=lambda k: (k[1], k[0] or "")):
        context, msgid = key
        if msgid in exempt:
            continue
        for name, ru, words in terms:
            if not ru.search(msgid):
                continue
            for lang in LANGS:
                text = catalogs[lang].get(key)
                if text is not None and not words[lang].search(text.replace("&", "")):  # a mnemonic's mark
                    print("%s: %r -> %r lacks the word for '%s' (%s)"
                          % (lang, msgid, text, name, words[lang].pattern))
                    failures += 1
    if failures:
        print("%d translation(s) differ from po/glossary.txt" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
