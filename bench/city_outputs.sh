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
      if command -v strace >/dev/null; then
        strace -f -c -e trace=write -o "$work/$mesh.strace" \
          "$program" --run "$work/meshes/$mesh.yaml" --out "$out" >/dev/null 2>&1
      else
        echo "strace is not installed (apt-get install strace): no write calls counted" >&2
        : >"$work/$mesh.strace"
      fi
    fi
  done
done
python3 "$here/city_outputs_table.py" "$work" "$rounds"
