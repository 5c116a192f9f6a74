#!/usr/bin/env python3
"""Fails on a shortcut written in desktop/ outside the window command table
(desktop/kit/WindowCommands.cpp): a key sequence built from key codes or text, a function key, or a
chord in a text ("Ctrl+R", "(F9)"), so that the menus, the help and the tooltips cannot drift apart.
Usage: check_shortcuts.py ROOT"""
import pathlib
import re
import sys

TABLE = "desktop/kit/WindowCommands.cpp"
WRITTEN = [
    (re.compile(r"QKeySequence\s*\(\s*Qt::"), "a key sequence from key codes"),
    (re.compile(r"QKeySequence::fromString\s*\(\s*(QString\w*\(\s*)?\""), "a key sequence from text"),
    (re.compile(r"QKeySequence::[A-Z][a-zA-Z]+\b(?<!NativeText)(?<!PortableText)"), "a standard key"),
    (re.compile(r"Qt::Key_F\d+\b"), "a function key"),
    (re.compile(r"\"[^\"\n]*\b(Ctrl|Shift|Alt|Strg)\+[^\"\n]*\""), "a chord in a text"),
    (re.compile(r"\"[^\"\n]*\(F\d+\)[^\"\n]*\""), "a function key in a text"),
]


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    for source in sorted((root / "desktop").rglob("*")):
        name = source.relative_to(root).as_posix()
        if source.suffix not in {".h", ".cpp"} or name == TABLE:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            code = line.split("//", 1)[0]
            for pattern, what in WRITTEN:
                if pattern.search(code):
                    faults.append(f"{name}:{number}: {what}, not from the window command table ({TABLE})")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} shortcuts written outside the table" if faults else "every shortcut from the table")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
