#!/usr/bin/env python3
"""The table of bench/city_outputs.sh from its work folder: city_outputs_table.py WORK ROUNDS"""
import re, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
def read(name):
    return open(f"{work}/{name}").read().strip()
def timed(mesh, mode):
    cpu, kb = [], []
    for r in range(1, rounds + 1):
        text = read(f"{mesh}-{mode}-{r}.time")
        user = float(re.search(r"User time \(seconds\): ([0-9.]+)", text).group(1))
        system = float(re.search(r"System time \(seconds\): ([0-9.]+)", text).group(1))
        cpu.append(user + system)
        kb.append(int(re.search(r"Maximum resident set size \(kbytes\): ([0-9]+)", text).group(1)))
    return statistics.median(cpu), statistics.median(kb)
print("| mesh | --radio-log | report.html | SVG elements | run.json | peak memory | CPU | per reception line | write calls |")
print("|---|---|---|---|---|---|---|---|---|")
for mesh in ["dense-64", "star-1000", "grid-1024"]:
    receptions = int(read(f"{mesh}.receptions"))
    # strace -c: % time, seconds, usecs/call, calls, [errors,] syscall
    writes = next((line.split()[3] for line in read(f"{mesh}.strace").splitlines() if line.split()[-1:] == ["write"]), "?")
    logbytes = int(read(f"{mesh}.logbytes"))
    for mode in ["full", "summary", "none"]:
        cpu, kb = timed(mesh, mode)
        calls = f"{int(writes):,} for {logbytes / 1e6:.0f} MB" if mode == "full" and writes != "?" else ""
        print(f"| {mesh} ({receptions:,} receptions) | {mode} | {int(read(f'{mesh}-{mode}.report')) / 1e6:.1f} MB | "
              f"{int(read(f'{mesh}-{mode}.elements')):,} | {int(read(f'{mesh}-{mode}.record')) / 1e6:.2f} MB | "
              f"{kb / 1024:.0f} MB | {cpu:.2f} s | {cpu / receptions * 1e6:.2f} µs | {calls} |")
