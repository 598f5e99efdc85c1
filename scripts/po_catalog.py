"""Reads a gettext catalog (.po or .pot) into its entries, the way msgfmt keys them.

An entry's key is (context, msgid): the context is None for a message without msgctxt, so one message id
may stand in two entries of different meaning. The header (empty msgid, no context) is left out;
obsolete ("#~") entries are skipped; plural forms are keyed by their singular, msgstr[0] as the text.
"""


def unquote(text):
    """The text of one quoted .po string ("a\\nb" -> a, line break, b)."""
    body, out, i = text.strip()[1:-1], [], 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], "\\" + body[i + 1]))
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def read_entries(path):
    """{(context or None, msgid): msgstr} of the catalog at `path`, header left out."""
    entries = {}
    fields, field = {}, None

    def close():
        if "msgid" in fields:
            key = (fields.get("msgctxt"), fields["msgid"])
            if key != (None, ""):
                entries[key] = fields.get("msgstr", fields.get("msgstr[0]", ""))
        fields.clear()

    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for line in lines + [""]:
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            if not stripped:
                close()
                field = None
            continue
        if stripped.startswith('"'):
            if field is not None:
                fields[field] += unquote(stripped)
            continue
        name, _, value = stripped.partition(" ")
        if name in ("msgctxt", "msgid") and any(k.startswith("msgstr") for k in fields):
            close()  # entries not separated by a blank line
        field = name
        fields[field] = unquote(value)
    return entries


def quote(text):
    """`text` as a .po string, one quoted line per line of text."""
    out = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = out.split("\n")
    if len(lines) == 1:
        return '"' + out + '"'
    parts = [l + "\\n" for l in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join('"' + p + '"' for p in parts)
