#!/usr/bin/env python3
"""Checks every #include "..." of the project against the map of layers, and the README's map against it.

usage: check-includes.py [ROOT]

The map is the CMake one: each folder's CMakeLists.txt declares its library with
bellwig_layer(<name> [GUI] [DEPENDS <libraries>...] ...), and a folder may call the folders of the libraries
it links, directly or through them. A source file in folder F may include headers of F itself and of the
folders F may call. Tests in tests/F may include what F may include, and any header of tests/; the shared
test support (tests/support/) may use every layer. The README's table under "## Map of the code" must have
one row per folder, naming in its last column the folders that folder links directly.
Every difference is reported with its file (and line); the exit status is then 1.
"""
import os
import re
import sys

SKIP = ("build", "bench", "fuzz", ".git", "resources", "po", "scripts", "tests")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LAYER = re.compile(r"bellwig_layer\(\s*(\w+)([^)]*)\)", re.S)
KEYWORDS = ("GUI", "DEPENDS", "EXCLUDE")


def read_layers(root):
    """Folder -> (library name, the libraries it links directly), from every folder's CMakeLists.txt."""
    layers = {}
    for directory, dirs, files in os.walk(root):
        rel_dir = os.path.relpath(directory, root)
        if rel_dir == ".":
            dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith("build")]
            continue
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(directory, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        match = LAYER.search(text)
        if not match:
            continue
        words = match.group(2).split()
        depends = []
        if "DEPENDS" in words:
            for word in words[words.index("DEPENDS") + 1:]:
                if word in KEYWORDS:
                    break
                depends.append(word)
        layers[rel_dir.replace(os.sep, "/")] = (match.group(1), depends)
    return layers


def may_call(layers):
    """Folder -> every folder it may call: the folders of the libraries it links, and theirs."""
    folder_of_library = {name: folder for folder, (name, _) in layers.items()}
    direct = {folder: [folder_of_library[d] for d in deps if d in folder_of_library]
              for folder, (_, deps) in layers.items()}
    closure = {}

    def reach(folder):
        if folder not in closure:
            closure[folder] = set()
            for callee in direct[folder]:
                closure[folder] |= {callee} | reach(callee)
        return closure[folder]

    for folder in layers:
        reach(folder)
    return direct, closure


def folder_of(path, layers):
    """The longest folder of the map that holds `path`, or None."""
    holders = [f for f in layers if path.startswith(f + "/")]
    return max(holders, key=len) if holders else None


def check_file(root, rel, layers, closure):
    errors = []
    tested = rel[len("tests/"):] if rel.startswith("tests/") else None
    owner = folder_of(tested if tested is not None else rel, layers)
    if owner is None:
        if rel.startswith("tests/support/"):
            owner = "app"  # the shared test support may use every layer
        else:
            return ["%s: not in any folder of the map" % rel]
    allowed = closure[owner] | {owner}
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
            layer = folder_of(target, layers)
            if layer is None:
                errors.append("%s:%d: %s is in no folder of the map" % (rel, number, target))
            elif layer not in allowed:
                errors.append("%s:%d: %s (%s) may not include %s (%s)" % (rel, number, rel, owner, target, layer))
    return errors


def check_readme(root, direct):
    """The README's map: one row per folder, its last column the folders it links directly."""
    path = os.path.join(root, "README.md")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    errors, rows, inside = [], {}, False
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            inside = line.strip() == "## Map of the code"
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if inside and line.startswith("|") else []
        if len(cells) < 3 or not re.fullmatch(r"`[\w/]+/`", cells[1]):
            continue
        folder = cells[1].strip("`").rstrip("/")
        links = {c.rstrip("/") for c in re.findall(r"`([\w/]+/)`", cells[-1])}
        rows[folder] = number
        if folder not in direct:
            errors.append("README.md:%d: %s/ is no layer of the build" % (number, folder))
        elif links != set(direct[folder]):
            errors.append("README.md:%d: %s/ links %s in the build, the README says %s"
                          % (number, folder, sorted(direct[folder]) or "nothing", sorted(links) or "nothing"))
    for folder in sorted(set(direct) - set(rows)):
        errors.append("README.md: the map has no row for %s/" % folder)
    return errors


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    layers = read_layers(root)
    direct, closure = may_call(layers)
    errors = check_readme(root, direct)
    count = 0
    for directory, dirs, files in os.walk(root):
        rel_dir = os.path.relpath(directory, root)
        if rel_dir == ".":
            dirs[:] = [d for d in dirs if d not in SKIP[:-1] and not d.startswith("build")]
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            rel = os.path.normpath(os.path.join(rel_dir, name))
            count += 1
            errors.extend(check_file(root, rel, layers, closure))
    for error in errors:
        print(error)
    print("%d layers, %d files checked, %d differences, upward or unknown includes" % (len(layers), count, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
