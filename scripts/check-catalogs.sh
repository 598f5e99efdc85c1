#!/bin/bash
# Fails when a catalog does not compile cleanly or holds an untranslated or fuzzy message,
# or when the five catalogs do not hold the same message ids (with the same contexts).
set -euo pipefail
cd "$(dirname "$0")/../po"
status=0
for po in de_DE.po fr_FR.po en_GB.po es_ES.po ru_RU.po; do
    msgfmt --check -o /dev/null "$po" || status=1
    # msgattrib always prints the header entry: more than one msgid means a real one.
    if [ "$(msgattrib --untranslated --no-obsolete "$po" | grep -c '^msgid ' || true)" -gt 1 ] ||
       [ "$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid ' || true)" -gt 1 ]; then
        echo "$po: untranslated or fuzzy messages:"; msgattrib --untranslated "$po" | grep '^msgid' || true
        status=1
    fi
done
ids() { msgcat --no-wrap --sort-output "$1" | grep -E '^(msgctxt|msgid) ' || true; }
ref="$(ids ru_RU.po)"
for po in de_DE.po fr_FR.po en_GB.po es_ES.po; do
    if [ "$(ids "$po")" != "$ref" ]; then echo "$po: message ids differ from ru_RU.po"; status=1; fi
done
exit $status
