#!/usr/bin/env python3
"""Checks that every C++ file of the project is laid out as the root's .clang-format says.

usage: check-format.py [ROOT]

The files are the tracked *.cpp and *.h when ROOT is a git checkout, else every *.cpp and *.h under ROOT
outside .git and the build folders (build*). clang-format 14 is the formatter the layout is made with;
another version may lay out a few constructs differently, so it is taken only when 14 is not installed.
Each file that differs is named with its first difference; the exit status is then 1.
"""
import os
import re
import shutil
import subprocess
import sys

FORMATTERS = ("clang-format-14", "clang-format")
DIAGNOSTIC = re.compile(r"^(.+?):(\d+):(\d+): (?:error|warning): code should be clang-formatted")


def tracked_files(root):
    """The tracked C++ files, or None when ROOT is not a git checkout."""
    if not shutil.which("git"):
        return None
    result = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "*.cpp", "*.h"],
                            capture_output=True)
    if result.returncode != 0:
        return None
    return [name for name in result.stdout.decode("utf-8").split("\0") if name]


def walked_files(root):
    files = []
    for directory, dirs, names in os.walk(root):
        if directory == root:
            dirs[:] = [d for d in dirs if d != ".git" and not d.startswith("build")]
        for name in names:
            if name.endswith((".cpp", ".h")):
                files.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(files)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    formatter = next((f for f in map(shutil.which, FORMATTERS) if f), None)
    if not formatter:
        print("clang-format is not installed (the set-up's package clang-format-14 brings it)")
        return 1
    files = tracked_files(root)
    if files is None:
        files = walked_files(root)
    if not files:
        print(f"no C++ files found under {root}")
        return 1
    result = subprocess.run([formatter, "--dry-run", "-Werror", "--style=file", *files], cwd=root,
                            capture_output=True, text=True)
    first = {}
    for line in result.stderr.splitlines():
        match = DIAGNOSTIC.match(line)
        if match and match.group(1) not in first:
            first[match.group(1)] = f"{match.group(1)}:{match.group(2)}:{match.group(3)}"
    if result.returncode != 0 and not first:
        print(result.stderr, end="")
        return 1
    for name in sorted(first):
        print(f"{first[name]}: differs from .clang-format")
    if first:
        print(f"{len(first)} of {len(files)} files differ; clang-format -i lays them out")
        return 1
    print(f"{len(files)} files laid out as .clang-format says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
