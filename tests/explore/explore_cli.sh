#!/bin/bash
# --explore as a user runs it, four moves deep (146 screens; the default exploration is tests_explore's):
# - the same atlas, byte for byte, twice, under another time zone and locale, and with --jobs 3;
# - every screens/*.yaml replays with --run to its picture;
# - --compare against an atlas of the same build: no change, exit 0; --check passes;
# - a build whose Timezone page has another, overlong title: --compare names exactly the Timezone
#   page's screens as changed (exit 1) and --check finds their overflow;
# - explored from a scenario's end, every screen's scenario (its steps, then the path) replays too;
# - --run --coverage of a two-file suite against a one-move atlas gives the exact figure;
# - bad arguments and a folder that is not an atlas's are refused with exit status 2.
# Usage: explore_cli.sh <varnel-simulator> <varnel-explore-retitled>, from the repository root.
program=$1
retitled=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
depth=(--depth 4)

failed=0
fail() { echo "FAIL: $*"; failed=1; }
expect_status() {  # expect_status STATUS WHAT COMMAND...
  local status=$1 what=$2
  shift 2
  "$@" >"$work/out.txt" 2>&1
  local got=$?
  [ "$got" = "$status" ] || { fail "$what: exit $got, not $status"; cat "$work/out.txt"; }
}

expect_status 0 "explore" "$program" --explore "${depth[@]}" --out "$work/a"
expect_status 0 "explore again" env TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=de_DE.UTF-8 \
  "$program" --explore "${depth[@]}" --out "$work/b"
diff -r "$work/a" "$work/b" >/dev/null || fail "two explorations differ"
expect_status 0 "explore in three processes" "$program" --explore "${depth[@]}" --jobs 3 --out "$work/j"
diff -r "$work/a" "$work/j" >/dev/null || fail "--jobs 3 gives another atlas"
for file in atlas.json index.html graph.svg; do [ -s "$work/a/$file" ] || fail "no $file"; done

screens=$(ls "$work/a/screens"/*.yaml | wc -l)
[ "$screens" -gt 20 ] || fail "only $screens screens"
expect_status 0 "the screens replay" "$program" --run "$work/a/screens" --out "$work/run"
grep -q "^$screens passed, 0 failed" "$work/out.txt" || fail "not every screen replayed: $(tail -1 "$work/out.txt")"

expect_status 0 "compare with itself and check" "$program" --explore "${depth[@]}" --out "$work/c" --compare "$work/a" --check
grep -q "no change" "$work/out.txt" || fail "no 'no change' in: $(cat "$work/out.txt")"
grep -q "check: no overflow, no dead end" "$work/out.txt" || fail "the check did not pass"
grep -q "^note:" "$work/out.txt" && fail "a note on atlases made alike"
expect_status 1 "compare atlases of other depths" "$program" --explore --depth 3 --out "$work/shallow" --compare "$work/a"
grep -q "^note: the old atlas went 4 moves deep, this one 3" "$work/out.txt" || fail "no note on the other depth"

timezone=$(ls "$work/a/screens" | grep -c -- '-timezone.*\.yaml$')
[ "$timezone" -gt 0 ] || fail "no Timezone screens"
expect_status 1 "compare a retitled page" "$retitled" --explore "${depth[@]}" --out "$work/d" --compare "$work/a" --check
grep -q "^### UI atlas: $timezone changed, 0 new, 0 vanished screens, 0 transitions changed$" "$work/d/summary.md" ||
  fail "the review is not exactly the $timezone Timezone screens: $(head -1 "$work/d/summary.md")"
changed=$(grep -c '^| [0-9]*-[a-z-]* | [0-9]* |' "$work/d/summary.md")
named=$(grep -c '^| [0-9]*-timezone[a-z-]* | [0-9]* |' "$work/d/summary.md")
[ "$changed" = "$timezone" ] && [ "$named" = "$timezone" ] || fail "changed rows: $changed, of the Timezone page: $named"
overflows=$(grep -c '^check: [0-9]*-timezone.*leave the panel' "$work/out.txt")
[ "$overflows" = "$timezone" ] || fail "$overflows overflows found, not $timezone"
for picture in old new diff; do
  ls "$work/d/review/"*".$picture.png" >/dev/null 2>&1 || fail "no $picture pictures"
done
# The pages are static: every picture and link they name is a file of the folder (no server).
python3 - "$work/a" index.html graph.svg "$work/d" review.html summary.md <<'PY' || fail "a page names a file the folder does not have"
import os, re, sys
args, ok = sys.argv[1:], True
while args:
    folder, pages, args = args[0], args[1:3], args[3:]
    for page in pages:
        text = open(os.path.join(folder, page)).read()
        for ref in re.findall(r'(?:src|href)="([^"#]+)', text) + re.findall(r'\]\(([^)]+)\)', text):
            if not os.path.isfile(os.path.join(folder, ref)):
                print(page, "names", ref)
                ok = False
sys.exit(0 if ok else 1)
PY
expect_status 0 "the same folder again, without --compare" "$program" --explore "${depth[@]}" --out "$work/d"
[ ! -e "$work/d/review.html" ] && [ ! -e "$work/d/review" ] || fail "a review of another atlas was left beside it"

expect_status 0 "explore from a scenario's end" "$program" --explore scenarios/failed-send.yaml --depth 2 --out "$work/from"
from=$(ls "$work/from/screens"/*.yaml | wc -l)
expect_status 0 "its screens replay" "$program" --run "$work/from/screens" --out "$work/from-run"
grep -q "^$from passed, 0 failed" "$work/out.txt" || fail "not every screen from the scenario's end replayed"
printf 'version: 1\nsteps:\n  - snapshot: atlas-screen\n' >"$work/clash.yaml"
expect_status 2 "a start whose snapshot has the screens' picture name" "$program" --explore "$work/clash.yaml" --depth 1 --out "$work/g"
grep -q "give it another name" "$work/out.txt" || fail "no reason for the picture name"
printf 'version: 1\nsteps:\n  - expect: {page: Timezone}\n' >"$work/fails.yaml"
expect_status 2 "a start that fails" "$program" --explore "$work/fails.yaml" --out "$work/g"
grep -q "does not play to its end" "$work/out.txt" || fail "no reason for the failing start"

# From the start, one file goes right (the Timezone page) and one locks the keys: three screens
# and two transitions of the atlas.
expect_status 0 "a one-move atlas" "$program" --explore --depth 1 --out "$work/one"
mkdir "$work/suite"
printf 'version: 1\nsteps:\n  - key: right\n' >"$work/suite/right.yaml"
printf 'version: 1\nsteps:\n  - menu: 3\n  - expect: {locked: true}\n' >"$work/suite/lock.yaml"
read -r screens pairs < <(python3 -c '
import json, sys
atlas = json.load(open(sys.argv[1]))
print(len(atlas["screens"]), len({(f, t) for f, m, t in atlas["transitions"] if f != t}))' "$work/one/atlas.json")
expect_status 0 "coverage" "$program" --run "$work/suite" --out "$work/covered" --coverage "$work/one"
grep -q "^coverage: 3 of $screens screens ([0-9.]*%), 2 of $pairs transitions" "$work/out.txt" ||
  fail "coverage figure: $(grep coverage "$work/out.txt")"
grep -q "never showed ($((screens - 3)))" "$work/covered/coverage.html" || fail "coverage.html does not list the unvisited screens"
# A run killed while it writes (here by the file size limit, at atlas.json) leaves no atlas.json
# beside screens of another atlas, and the next run takes the folder and leaves nothing of it.
cp -r "$work/one" "$work/cut"
{ (ulimit -f 100; exec "$program" --explore "${depth[@]}" --out "$work/cut") >/dev/null 2>&1; } 2>/dev/null
[ ! -e "$work/cut/atlas.json" ] || fail "a killed run left an atlas.json that is not its screens'"
expect_status 2 "compare with a killed run's folder" "$program" --explore --depth 1 --out "$work/cut2" --compare "$work/cut"
expect_status 0 "explore into a killed run's folder" "$program" --explore --depth 1 --out "$work/cut"
diff -r "$work/one" "$work/cut" >/dev/null || fail "a killed run's leftovers stayed: $(diff -rq "$work/one" "$work/cut" | head -3)"
# An old atlas names its screens' files; one that names a path is refused, not written to.
python3 -c '
import json, sys
atlas = json.load(open(sys.argv[1]))
atlas["screens"][1]["file"] = "../../escaped"
atlas["screens"][1]["path"] = ["key: nowhere"]
json.dump(atlas, open(sys.argv[2], "w"))' "$work/one/atlas.json" "$work/cut/atlas.json"
expect_status 2 "compare with an atlas naming a path" "$program" --explore --depth 1 --out "$work/o/p" --compare "$work/cut"
grep -q "is not a screen's name" "$work/out.txt" || fail "no reason for the path in the old atlas"
[ -z "$(find "$work" -name 'escaped*')" ] || fail "the review wrote outside its folder"
expect_status 2 "coverage with jobs" "$program" --run "$work/suite" --out "$work/covered" --coverage "$work/one" --jobs 2
expect_status 2 "coverage of no atlas" "$program" --run "$work/suite" --out "$work/covered" --coverage "$work/suite"

mkdir "$work/mine" && echo keep >"$work/mine/notes.txt"
expect_status 2 "a folder of other files" "$program" --explore --out "$work/mine"
[ "$(cat "$work/mine/notes.txt")" = keep ] || fail "the user's file was touched"
grep -q "holds other files" "$work/out.txt" || fail "no reason given for the folder"
mkdir -p "$work/site/screens" && echo keep >"$work/site/index.html"
expect_status 2 "a folder with an index.html of its own" "$program" --explore --out "$work/site"
[ "$(cat "$work/site/index.html")" = keep ] || fail "the user's index.html was touched"
expect_status 2 "a forgotten --out value" "$program" --explore --depth 1 --out --check
[ ! -e --check ] || { fail "a folder named --check was made"; rm -rf -- --check; }
expect_status 2 "a bad depth" "$program" --explore --depth many
expect_status 2 "a bad budget" "$program" --explore --budget soon
expect_status 2 "bad jobs" "$program" --explore --jobs -1
expect_status 2 "compare with no atlas" "$program" --explore --out "$work/e" --compare "$work/nothing"
expect_status 2 "compare with the out folder" "$program" --explore --out "$work/a" --compare "$work/a"
expect_status 2 "a missing start file" "$program" --explore "$work/none.yaml" --out "$work/f"
exit $failed
