#!/usr/bin/env python3
"""Writes the city-scale meshes of the output benchmark (scripts/bench) into a folder:
dense-64.yaml   64 nodes on a 100 m grid, all in range: 16 devices greeting Public over and over,
                46 relays chattering every 20 s, 2 bots answering, for an hour;
star-1000.yaml  a star of 1,000 nodes around a centre (SF12/125, 14 dBm), a packet per node every
                600 s, for an hour;
grid-1024.yaml  1,024 relays on a 2 km grid chattering every 60 s, for an hour.
Usage: city_meshes.py FOLDER [HOURS]"""
import math
import os
import sys


def write(path, header, nodes, steps):
    with open(path, "w") as out:
        out.write("version: 1\nmesh:\n" + header + "  nodes:\n")
        for node in nodes:
            out.write("    - " + node + "\n")
        out.write("steps:\n" + "".join("  - " + step + "\n" for step in steps))


def main():
    folder = sys.argv[1]
    hours = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    os.makedirs(folder, exist_ok=True)
    wait = f"wait: {hours}h"

    nodes = []
    for i in range(64):
        at = f"at: [{(i % 8) * 100}, {(i // 8) * 100}]"
        if i % 4 == 0:
            nodes.append(f"{{name: D{i}, kind: device, {at}, channels: [Public]}}")
        elif i in (1, 2):
            nodes.append(f"{{name: Bot{i}, kind: bot, {at}, channel: Public, answers: {{wetter: \"sonnig\"}}, delay: 2s}}")
        else:
            nodes.append(f"{{name: R{i}, kind: relay, {at}, chatter: {{every: 20s, channel: Public, text: \"Stau am Ring {i}\"}}}}")
    # The first device greets every 30 s: Quick TX, channels, Public, the preview, send.
    greet = ["page: Messages", "key: [enter, enter, enter, enter, enter]", "wait: 30s"]
    write(os.path.join(folder, "dense-64.yaml"), "  seed: 7\n", nodes, greet * (120 * hours))

    nodes = ["{name: Centre, kind: device, at: [0, 0], channels: [Public]}"]
    for i in range(999):
        angle = i * 2.399963  # spread evenly around the centre
        r = 300 + 2700 * math.sqrt((i + 1) / 999)
        nodes.append(f"{{name: S{i}, kind: relay, at: [{r * math.cos(angle):.0f}, {r * math.sin(angle):.0f}], "
                     f"chatter: {{every: 600s, channel: Public, text: \"Messwert {i}\"}}}}")
    write(os.path.join(folder, "star-1000.yaml"),
          "  seed: 3\n  hop-limit: 0\n  radio: {frequency: 869.525, sf: 12, bandwidth: 125, coding-rate: 5, power: 14}\n",
          nodes, [wait])

    nodes = ["{name: G0, kind: device, at: [0, 0], channels: [Public]}"]
    for i in range(1, 1024):
        nodes.append(f"{{name: G{i}, kind: relay, at: [{(i % 32) * 2000}, {(i // 32) * 2000}], "
                     f"chatter: {{every: 60s, channel: Public, text: \"Gruss {i}\"}}}}")
    write(os.path.join(folder, "grid-1024.yaml"), "  seed: 5\n  hop-limit: 2\n", nodes, [wait])


if __name__ == "__main__":
    main()
