#!/usr/bin/env bash
# What a city-scale mesh run hands over and costs (scripts/bench, docs/performance.md): the meshes
# of bench/city_meshes.py, each played for a simulated hour with --run in every --radio-log mode,
# ROUNDS times; prints one markdown table with the medians: report.html and run.json bytes, SVG
# elements, peak resident memory (/usr/bin/time -v), CPU (user + system) per reception line, and
# write calls of the full log (strace -c, one extra run).
# Usage: bench/city_outputs.sh PROGRAM [ROUNDS] [WORK]
set -euo pipefail
program=$1
rounds=${2:-5}
work=${3:-$(mktemp -d)}
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/city_meshes.py" "$work/meshes"
for mesh in dense-64 star-1000 grid-1024; do
  for mode in full summary none; do
    for round in $(seq "$rounds"); do
      out="$work/out-$mesh-$mode"
      rm -rf "$out"
      /usr/bin/time -v -o "$work/$mesh-$mode-$round.time" \
        "$program" --run "$work/meshes/$mesh.yaml" --out "$out" --radio-log "$mode" >/dev/null 2>&1
    done
    stat -c %s "$out/report.html" >"$work/$mesh-$mode.report"
    stat -c %s "$out/run.json" >"$work/$mesh-$mode.record"
    grep -o '<[a-zA-Z]' "$out/report.html" | wc -l >"$work/$mesh-$mode.elements"
    if [ "$mode" = full ]; then
      grep -c '"event":"rx"' "$out/$mesh/radio-log.jsonl" >"$work/$mesh.receptions"
      stat -c %s "$out/$mesh/radio-log.jsonl" >"$work/$mesh.logbytes"
      rm -rf "$out"
      strace -f -c -e trace=write -o "$work/$mesh.strace" \
        "$program" --run "$work/meshes/$mesh.yaml" --out "$out" >/dev/null 2>&1
    fi
  done
done
python3 - "$work" "$rounds" <<'PY'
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
    writes = re.search(r"\s([0-9]+)\s+(?:[0-9]+\s+)?write", read(f"{mesh}.strace"))
    logbytes = int(read(f"{mesh}.logbytes"))
    for mode in ["full", "summary", "none"]:
        cpu, kb = timed(mesh, mode)
        calls = f"{writes.group(1)} for {logbytes / 1e6:.0f} MB" if mode == "full" and writes else ""
        print(f"| {mesh} ({receptions:,} receptions) | {mode} | {int(read(f'{mesh}-{mode}.report')) / 1e6:.1f} MB | "
              f"{int(read(f'{mesh}-{mode}.elements')):,} | {int(read(f'{mesh}-{mode}.record')) / 1e6:.2f} MB | "
              f"{kb / 1024:.0f} MB | {cpu:.2f} s | {cpu / receptions * 1e6:.2f} µs | {calls} |")
PY
