#!/usr/bin/env python3
"""Fails on an include that points up the layers: device code reaching the simulator, the core
reaching the image, self-test, window or program code, the mesh reaching scenario files, the
shared scenario code reaching the files and pictures of its runner, or one direction of the scenario
code (read, write, play) reaching another or the vocabulary reaching them, or the page's session
(web/lab) reaching its bridge, or one of the window's rooms (desktop/kit, oled, capture, single,
mesh, live) reaching a room above it or beside it; and on a circle of includes among the parts of
one room, where a part that includes its owner calls back into it instead of signalling; and on a
view of the window (a desktop/ file named ...View) that reads a simulator rather than painting the
frame it is handed, or any window file that keeps a process-wide simulator.
Usage: check_includes.py ROOT"""
import pathlib
import re
import sys

# What each core folder may include from the repository; anything else there points upward. The
# scenario vocabulary sits at scenario/'s root, and each direction beside the others on top of it.
# frame/, the frame's bit rule, is the ground floor under every layer.
BELOW_SCENARIO = {"frame", "device", "simulator", "mesh"}
SCENARIO = {"scenario", "scenario/read", "scenario/write", "scenario/play"}
ALLOWED = {
    "frame": {"frame"},
    "device": {"frame", "device"},
    "simulator": {"frame", "device", "simulator"},
    "mesh": BELOW_SCENARIO,
    "image": {"frame", "image"},
    "scenario": BELOW_SCENARIO | {"scenario"},
    "scenario/read": BELOW_SCENARIO | {"scenario", "scenario/read"},
    "scenario/write": BELOW_SCENARIO | {"scenario", "scenario/write"},
    "scenario/play": BELOW_SCENARIO | {"scenario", "scenario/play"},
    "runner": BELOW_SCENARIO | SCENARIO | {"image", "runner"},
    "web/lab": BELOW_SCENARIO | SCENARIO | {"web/lab"},
    "explore": BELOW_SCENARIO | SCENARIO | {"image", "runner", "explore"},
}
# The window's rooms, lowest first: the kit knows no simulator; single and mesh stand beside each
# other on capture; live reload stands on both windows; the entry points at desktop/'s root on all.
BELOW_DESKTOP = BELOW_SCENARIO | SCENARIO | {"image", "runner"}
DESKTOP_ROOMS = {
    "desktop/kit": set(),
    "desktop/oled": {"desktop/kit"},
    "desktop/capture": {"desktop/kit", "desktop/oled"},
    "desktop/single": {"desktop/kit", "desktop/oled", "desktop/capture"},
    "desktop/mesh": {"desktop/kit", "desktop/oled", "desktop/capture"},
    "desktop/live": {"desktop/kit", "desktop/oled", "desktop/capture", "desktop/single", "desktop/mesh"},
}
ALLOWED["desktop/kit"] = {"desktop/kit"}
for room, below in DESKTOP_ROOMS.items():
    if room != "desktop/kit":
        ALLOWED[room] = BELOW_DESKTOP | below | {room}
ALLOWED["desktop"] = BELOW_DESKTOP | set(DESKTOP_ROOMS) | {"desktop"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
# A view is handed its frames; the simulator and the players are its controller's.
VIEW_MAY_NOT_INCLUDE = {"simulator/Simulator.h", "scenario/play/Player.h", "scenario/play/MeshPlay.h"}
PROCESS_WIDE_SIMULATOR = re.compile(r"\bextern\s+(class\s+)?Simulator\s*\*")


def layer_of(parts):
    """The most specific layer a path inside the repository belongs to: scenario/read/X.h is in
    scenario/read, scenario/X.h in scenario, desktop/X.h in desktop."""
    for depth in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:depth])
        if folder in ALLOWED:
            return folder
    return parts[0]


def included_folder(root, source, name):
    """The repository layer an include names, or None for a library header."""
    if name.startswith("."):
        path = (source.parent / name).resolve()
        try:
            return layer_of(path.relative_to(root).parts)
        except ValueError:
            return "outside the repository"
    first = name.split("/", 1)[0]
    return layer_of(name.split("/")) if "/" in name and (first in ALLOWED or (root / first).is_dir()) else None


def relation(folder, layer):
    """Two sub-folders of one folder stand beside each other unless one stands on the other; anything
    else out of reach is above."""
    siblings = "/" in folder and "/" in layer and folder.split("/")[0] == layer.split("/")[0]
    return "beside" if siblings and layer not in ALLOWED.get(folder, ()) else "above"


def circles(root, folder):
    """Include circles among the parts of one folder (not its sub-folders); a part is a header with
    its source file."""
    parts = {}
    for source in sorted((root / folder).glob("*")):
        if source.suffix not in {".h", ".cpp"}:
            continue
        uses = parts.setdefault(source.stem, set())
        for line in source.read_text(errors="replace").splitlines():
            match = INCLUDE.match(line)
            if match and str(pathlib.Path(match.group(1)).parent) == folder:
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
    views = []
    for layer, allowed in ALLOWED.items():
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in {".h", ".hpp", ".cpp", ".inc"}:
                continue
            if layer_of(source.relative_to(root).parts) != layer:
                continue  # checked as its own sub-folder's file
            is_view = layer.startswith("desktop") and source.stem.endswith("View")
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                if layer.startswith("desktop") and PROCESS_WIDE_SIMULATOR.search(line):
                    views.append(f"{source.relative_to(root)}:{number}: a process-wide simulator (a view is handed its frames)")
                match = INCLUDE.match(line)
                if is_view and match and match.group(1) in VIEW_MAY_NOT_INCLUDE:
                    views.append(f"{source.relative_to(root)}:{number}: a view includes {match.group(1)} (a view paints the frame it is handed)")
                folder = match and included_folder(root, source, match.group(1))
                if folder and folder not in allowed:
                    faults.append(f"{source.relative_to(root)}:{number}: includes {match.group(1)} ({folder} is {relation(folder, layer)} {layer})")
    loops = [loop for room in ["desktop", *DESKTOP_ROOMS] if (root / room).is_dir() for loop in circles(root, room)]
    for fault in faults:
        print(fault)
    for loop in loops:
        print(f"include circle: {loop}")
    for view in views:
        print(view)
    print(f"{len(faults)} upward includes" if faults else "layers clean")
    if loops:
        print(f"{len(loops)} include circles")
    if views:
        print(f"{len(views)} views reading a simulator")
    return 1 if faults or loops or views else 0


if __name__ == "__main__":
    sys.exit(main())
