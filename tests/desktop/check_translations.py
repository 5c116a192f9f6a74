#!/usr/bin/env python3
"""Fails on a window text written as labTr("…") in desktop/ that the English translation
(desktop/translations/varnel_en.ts) lacks, so that no German text is left in the English window
because its line in the .ts file was forgotten. Texts handed to labTr from a table are held by the
window tests instead. Usage: check_translations.py ROOT"""
import html
import pathlib
import re
import sys

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
CALL = re.compile(r'\blabTr\(\s*((?:' + LITERAL + r'\s*)+)\)')


def text_of(literals):
    joined = "".join(part[1:-1] for part in re.findall(LITERAL, literals))
    return re.sub(r"\\u([0-9a-fA-F]{4})|\\(.)",
                  lambda m: chr(int(m.group(1), 16)) if m.group(1) else {"n": "\n", "t": "\t"}.get(m.group(2), m.group(2)),
                  joined)


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    ts = (root / "desktop/translations/varnel_en.ts").read_text(encoding="utf-8")
    translated = {html.unescape(source) for source, translation in
                  re.findall(r"<source>(.*?)</source>\s*<translation>(.+?)</translation>", ts, re.S)}
    faults = []
    for source in sorted((root / "desktop").rglob("*.cpp")):
        code = source.read_text(encoding="utf-8")
        for call in CALL.finditer(code):
            text = text_of(call.group(1))
            if text not in translated:
                line = code.count("\n", 0, call.start()) + 1
                faults.append(f"{source.relative_to(root).as_posix()}:{line}: no English for \"{text}\"")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
