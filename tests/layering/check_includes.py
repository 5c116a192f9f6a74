#!/usr/bin/env python3
"""Fails on an include that points up the layers: device code reaching the simulator, the core
reaching the image, self-test, window or program code, the mesh reaching scenario files, or the
shared scenario code reaching the files and pictures of its runner; and on a circle of includes
among the window's parts (desktop/), where a part that includes its owner calls back into it instead
of signalling. Usage: check_includes.py ROOT"""
import pathlib
import re
import sys

# What each core folder may include from the repository; anything else there points upward.
ALLOWED = {
    "device": {"device"},
    "simulator": {"device", "simulator"},
    "mesh": {"device", "simulator", "mesh"},
    "image": {"image"},
    "scenario": {"device", "simulator", "mesh", "scenario"},
    "runner": {"device", "simulator", "mesh", "scenario", "image", "runner"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def included_folder(root, source, name):
    """The repository folder an include names, or None for a library header."""
    if name.startswith("."):
        path = (source.parent / name).resolve()
        try:
            return path.relative_to(root).parts[0]
        except ValueError:
            return "outside the repository"
    first = name.split("/", 1)[0]
    return first if "/" in name and (first in ALLOWED or (root / first).is_dir()) else None


def circles(root, folder):
    """Include circles among the folder's parts; a part is a header with its source file."""
    parts = {}
    for source in sorted((root / folder).glob("*")):
        if source.suffix not in {".h", ".cpp"}:
            continue
        uses = parts.setdefault(source.stem, set())
        for line in source.read_text(errors="replace").splitlines():
            match = INCLUDE.match(line)
            if match and match.group(1).startswith(folder + "/"):
                used = pathlib.Path(match.group(1)).stem
                if used != source.stem:
                    uses.add(used)
    found = []
    for start in sorted(parts):
        # The shortest way back to start, if there is one.
        paths = {start: [start]}
        queue = [start]
        while queue:
            part = queue.pop(0)
            for used in sorted(parts.get(part, ())):
                if used == start and min(paths[part]) == start:
                    found.append(" -> ".join(f"{folder}/{p}" for p in paths[part] + [start]))
                    queue = []
                    break
                if used not in paths:
                    paths[used] = paths[part] + [used]
                    queue.append(used)
    return found


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    for layer, allowed in ALLOWED.items():
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in {".h", ".hpp", ".cpp", ".inc"}:
                continue
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                folder = match and included_folder(root, source, match.group(1))
                if folder and folder not in allowed:
                    faults.append(f"{source.relative_to(root)}:{number}: includes {match.group(1)} ({folder} is above {layer})")
    loops = circles(root, "desktop") if (root / "desktop").is_dir() else []
    for fault in faults:
        print(fault)
    for loop in loops:
        print(f"include circle: {loop}")
    print(f"{len(faults)} upward includes" if faults else "layers clean")
    if loops:
        print(f"{len(loops)} include circles")
    return 1 if faults or loops else 0


if __name__ == "__main__":
    sys.exit(main())
