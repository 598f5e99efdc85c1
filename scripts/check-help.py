#!/usr/bin/env python3
"""Fails when the help book is broken.

Checks resources/help and each language's copy resources/help/<lang>/: the project file names existing contents, index and start files and lists exactly
the pages of the folder; every page is UTF-8, declares its charset, has a title and closes every element
in order; every link of a page and every entry of the contents and the index leads to an existing page
and anchor; every page is in the contents. A language's copy also holds exactly the files of the
Russian book, each page with the same anchors.
usage: check-help.py [HELP_DIR]   (one folder only, without comparing it)
"""
import os
import re
import sys
from html.parser import HTMLParser

VOID = {"br", "hr", "img", "meta", "link", "input", "param", "area", "base", "col"}
# The contents and index files follow the sitemap form, whose list items are never closed.
SITEMAP_OPTIONAL = {"li"}


class Page(HTMLParser):
    def __init__(self, optional=frozenset()):
        super().__init__(convert_charrefs=True)
        self.optional = optional
        self.stack, self.errors, self.links, self.anchors = [], [], [], set()
        self.locals, self.title, self.charset = [], None, False
        self._in_title = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a" and "href" in attrs:
            self.links.append((attrs["href"], self.getpos()[0]))
        for key in ("name", "id"):
            if key in attrs and (tag == "a" or key == "id"):
                self.anchors.add(attrs[key])
        if tag == "meta" and "charset=utf-8" in (attrs.get("content") or "").lower().replace(" ", ""):
            self.charset = True
        if tag == "param" and (attrs.get("name") or "").lower() == "local":
            self.locals.append((attrs.get("value") or "", self.getpos()[0]))
        if tag == "title":
            self._in_title = True
            self.title = ""
        if tag not in VOID:
            self.stack.append((tag, self.getpos()[0]))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        while self.stack and self.stack[-1][0] != tag and self.stack[-1][0] in self.optional:
            self.stack.pop()
        if not self.stack or self.stack[-1][0] != tag:
            open_tag = self.stack[-1] if self.stack else ("nothing", 0)
            self.errors.append("line %d: </%s> closes <%s> of line %d" % (self.getpos()[0], tag, *open_tag))
            return
        self.stack.pop()
        if tag == "title":
            self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data

    def finish(self):
        self.close()
        left = [t for t in self.stack if t[0] not in self.optional]
        for tag, line in left:
            self.errors.append("line %d: <%s> is never closed" % (line, tag))


def read_project(path):
    options, files, section = {}, [], None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            line = line.strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
            elif section == "OPTIONS" and "=" in line:
                key, value = line.split("=", 1)
                options[key.strip()] = value.strip()
            elif section == "FILES":
                files.append(line)
    return options, files


def parse(path, optional=frozenset()):
    with open(path, "rb") as f:
        raw = f.read()
    page = Page(optional)
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        page.errors.append("not UTF-8: %s" % error)
        return page
    page.feed(text)
    page.finish()
    return page


def target_errors(where, target, pages, here=""):
    """The faults of a link to `target` from the page `here` (none for the contents and the index)."""
    if re.match(r"^[a-z]+:", target):
        return ["%s: leads outside the book: %s" % (where, target)]
    name, _, anchor = target.partition("#")
    name = name or here
    if name not in pages:
        return ["%s: no page %s" % (where, name or "(empty)")]
    if anchor and anchor not in pages[name].anchors:
        return ["%s: no anchor %s in %s" % (where, anchor, name)]
    return []


LANGUAGES = ("de_DE", "fr_FR", "en_GB", "es_ES")


def files_of(folder):
    return sorted(n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n)))


def anchors_of(folder):
    return {n: parse(os.path.join(folder, n)).anchors for n in files_of(folder) if n.endswith(".html")}


def compare(original, copy):
    """The differences of the language copy `copy` from the book in `original`."""
    errors = []
    mine, theirs = files_of(copy), files_of(original)
    if mine != theirs:
        missing = sorted(set(theirs) - set(mine))
        extra = sorted(set(mine) - set(theirs))
        errors.append("files differ from the Russian book: missing %s, extra %s" % (missing, extra))
    ours, theirs = anchors_of(copy), anchors_of(original)
    for name in sorted(set(ours) & set(theirs)):
        if ours[name] != theirs[name]:
            errors.append("%s: anchors differ from the Russian book: missing %s, extra %s"
                          % (name, sorted(theirs[name] - ours[name]), sorted(ours[name] - theirs[name])))
    return errors


def check(folder):
    errors = []
    options, files = read_project(os.path.join(folder, "help.hhp"))
    html = sorted(n for n in os.listdir(folder) if n.endswith(".html"))
    if sorted(files) != html:
        errors.append("help.hhp lists %s, the folder holds %s" % (sorted(files), html))
    pages = {}
    for name in html:
        page = parse(os.path.join(folder, name))
        pages[name] = page
        errors += ["%s: %s" % (name, e) for e in page.errors]
        if not page.charset:
            errors.append("%s: no UTF-8 charset declared" % name)
        if not (page.title or "").strip():
            errors.append("%s: no title" % name)
    for name, page in pages.items():
        for href, line in page.links:
            errors += target_errors("%s line %d" % (name, line), href, pages, name)
    if options.get("Default topic") not in pages:
        errors.append("help.hhp: the start page %s is missing" % options.get("Default topic"))
    listed = {}
    for key in ("Contents file", "Index file"):
        name = options.get(key)
        if not name or not os.path.isfile(os.path.join(folder, name)):
            errors.append("help.hhp: %s %s is missing" % (key, name))
            continue
        sitemap = parse(os.path.join(folder, name), SITEMAP_OPTIONAL)
        errors += ["%s: %s" % (name, e) for e in sitemap.errors]
        if not sitemap.locals:
            errors.append("%s: no entries" % name)
        for local, line in sitemap.locals:
            errors += target_errors("%s line %d" % (name, line), local, pages)
        listed[key] = {local.partition("#")[0] for local, _ in sitemap.locals}
    for name in html:
        if name not in listed.get("Contents file", {name}):
            errors.append("%s is not in the contents" % name)
    return errors


def report(folder, errors):
    for error in errors:
        print("%s: %s" % (folder, error))
    print("help book %s: %d pages, %d errors"
          % (folder, len([n for n in files_of(folder) if n.endswith(".html")]), len(errors)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) > 1:
        errors = check(sys.argv[1])
        report(sys.argv[1], errors)
        return 1 if errors else 0
    russian = os.path.normpath(os.path.join(here, "..", "resources", "help"))
    errors = check(russian)
    report(russian, errors)
    failed = bool(errors)
    for lang in LANGUAGES:
        folder = os.path.join(russian, lang)
        if not os.path.isdir(folder):
            continue
        errors = check(folder) + compare(russian, folder)
        report(folder, errors)
        failed = failed or bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
