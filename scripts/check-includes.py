#!/usr/bin/env python3
"""Checks every #include "..." of the project against the map of layers.

usage: check-includes.py [ROOT]

A source file in folder F may include headers of F itself and of the folders F may call (MAY_CALL below,
the same table as the README's map of the code). Tests in tests/F may include what F may include, and any
header of tests/. A header outside every folder of the map, or an include of a folder that F may not call,
is reported with its file and line; the exit status is then 1.
"""
import os
import re
import sys

BASE = ["library", "core"]
ENGINE = BASE + ["dbengine/dstable", "dbengine/tables", "dbengine"]
WINDOWS = ENGINE + ["reports", "analysis", "gui", "library/chart"]

# Folder -> the folders it may include, besides itself.
MAY_CALL = {
    "library": [],
    "library/chart": ["core", "library"],
    "core": ["library"],
    "dbengine/dstable": [],
    "dbengine/tables": ["dbengine/dstable"] + BASE,
    "dbengine": ["dbengine/tables", "dbengine/dstable"] + BASE,
    "tools/calc": BASE,
    "reports": ENGINE,
    "analysis": ENGINE,
    "gui": ENGINE,
    "datamodels": ENGINE + ["reports", "gui", "datamodels/budget"],
    "datamodels/budget": ENGINE + ["reports"],
    "dialogs": ENGINE + ["gui", "datamodels"],
    "tools": ENGINE + ["gui", "tools/calc", "dialogs"],
    "pages": WINDOWS + ["datamodels", "datamodels/budget", "dialogs", "tools", "tools/calc"],
    "app": WINDOWS + ["datamodels", "datamodels/budget", "dialogs", "tools", "tools/calc", "pages"],
}

SKIP = ("build", "bench", "fuzz", ".git", "resources", "po", "scripts")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The longest folder of the map that holds `path`, or None."""
    holders = [f for f in MAY_CALL if path.startswith(f + "/")]
    return max(holders, key=len) if holders else None


def allowed(folder):
    return set([folder] + MAY_CALL[folder])


def check_file(root, rel):
    errors = []
    tested = rel[len("tests/"):] if rel.startswith("tests/") else None
    owner = folder_of(tested if tested is not None else rel)
    if owner is None:
        if tested is not None and rel.startswith("tests/support/"):
            owner = "app"  # the shared test support may use every layer
        else:
            return ["%s: not in any folder of the map" % rel]
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target.startswith("tests/"):
                if tested is None:
                    errors.append("%s:%d: includes test code %s" % (rel, number, target))
                continue
            layer = folder_of(target)
            if layer is None:
                errors.append("%s:%d: %s is in no folder of the map" % (rel, number, target))
            elif layer not in allowed(owner):
                errors.append("%s:%d: %s (%s) may not include %s (%s)" % (rel, number, rel, owner, target, layer))
    return errors


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    errors = []
    count = 0
    for directory, dirs, files in os.walk(root):
        rel_dir = os.path.relpath(directory, root)
        if rel_dir == ".":
            dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith("build")]
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            rel = os.path.normpath(os.path.join(rel_dir, name))
            count += 1
            errors.extend(check_file(root, rel))
    for error in errors:
        print(error)
    print("%d files checked, %d upward or unknown includes" % (count, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
