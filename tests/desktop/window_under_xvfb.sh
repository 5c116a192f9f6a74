#!/usr/bin/env bash
# The real program in a real X server: after the boot splash a Right arrow sent by xdotool moves the
# device to page 1, and a screenshot of the window shows exactly that page's frame in the OLED view.
# Then a session recorded with --record from real X keys, ended by Ctrl+Q, replays with --run.
# Also in the first window: the app menu opened by a click shows its disabled command dimmer.
# Then the mesh window: Tab gives Ben the keys and a Right arrow moves Ben's display, not Anna's.
# Last, an English locale gives the English window: its menu bar differs from the German one's.
# Usage: window_under_xvfb.sh <varnel-simulator> <page-frame tool> <mesh file with the devices Anna
# and Ben>; exit 77 (skipped) without Xvfb.
set -euo pipefail
program=$1
page_frame=$2
mesh_file=$3

for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Never the user's home or settings.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# -noreset: by default an X server resets when its last client leaves, and a connection that comes
# while it does is refused. Between two programs of this test only xdotool's short connections are
# there, so on a busy machine one of them came during a reset ("Can't open display").
Xvfb -displayfd 3 -noreset -screen 0 1440x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^[0-9]\+$' "$work/display" 2>/dev/null && break; sleep 0.1; done
grep -q '^[0-9]\+$' "$work/display" || { echo "SKIP: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb
# Our own server, accepting connections, before anything else talks to it.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null || { echo "FAIL: Xvfb on $DISPLAY accepts no connection"; cat "$work/xvfb.log"; exit 1; }

# Reads the OLED out of a window screenshot (PPM) and compares it with a frame printed by the
# page-frame tool. The view is the box of surround-grey pixels left of the sidebar; the factor and
# the panel origin follow the view's rule (margin 20, at most 12).
cat >"$work/oled.py" <<'PY'
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", "expected an 8-bit P6 picture"
    return int(fields[1]), int(fields[2]), data[pos + 1:]

width, height, pixels = read_ppm(sys.argv[1])
expected = [line.rstrip("\n") for line in open(sys.argv[2])]
surround = bytes((17, 17, 17))
left_of_sidebar = width - 316 - 16
xs, ys = [], []
for y in range(height):
    row = pixels[y * width * 3:(y + 1) * width * 3]
    for x in range(left_of_sidebar):
        if row[x * 3:x * 3 + 3] == surround:
            xs.append(x)
            ys.append(y)
if not xs:
    sys.exit("no OLED view in the screenshot")
vx, vy = min(xs), min(ys)
vw, vh = max(xs) - vx + 1, max(ys) - vy + 1
z = max(min(max(vw - 40, 0) // 128, max(vh - 40, 0) // 64), 1)
z = min(z, 12)
x0, y0 = vx + (vw - 128 * z) // 2, vy + (vh - 64 * z) // 2
shown = []
for y in range(64):
    line = ""
    for x in range(128):
        px, py = x0 + x * z + z // 2, y0 + y * z + z // 2
        line += "#" if pixels[(py * width + px) * 3] > 128 else "."
    shown.append(line)
if shown != expected:
    sys.exit("\n".join(shown))
PY

shows() {  # shows <page>: the window's OLED shows that page's frame
  import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null &&
    python3 "$work/oled.py" "$work/shot.ppm" "$work/page-$1.txt" >"$work/last-mismatch.txt" 2>&1
}

"$page_frame" 0 >"$work/page-0.txt"
"$page_frame" 1 >"$work/page-1.txt"

"$program" >"$work/program.log" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Varnel Simulator" | head -n 1)
[ -n "$window" ] || { echo "FAIL: no window"; cat "$work/program.log"; exit 1; }

# The boot splash ends on the Home picture; wait for it.
for _ in $(seq 100); do shows 0 && break; sleep 0.2; done
shows 0 || { echo "FAIL: the OLED never showed the Home page"; cat "$work/last-mismatch.txt"; exit 1; }

# The splash ignores keys until it hands over, so press again while the Home picture stays.
xdotool windowfocus --sync "$window"
for _ in $(seq 10); do
  xdotool key Right
  for _ in $(seq 10); do shows 1 && break 2; sleep 0.2; done
  shows 0 || break
done
if ! shows 1; then
  echo "FAIL: after Right the OLED does not show page 1:"
  cat "$work/last-mismatch.txt"
  exit 1
fi
echo "PASS: Right arrow moved the window's OLED to page 1"
cp "$work/shot.ppm" "$work/german.ppm"  # the German window, held against the English one at the end

# A disabled menu command reads as disabled: the app menu opened by a click, its text rows found as
# bands of bright pixels; "Schnappschuss" (the fifth, off without a recording) is dimmer than the rest.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 20)) $((Y + 10)) click 1
sleep 0.5
import -window root -depth 8 "ppm:$work/menu.ppm" 2>/dev/null
xdotool key Escape
if ! python3 - "$work/oled.py" "$work/menu.ppm" $X $((Y + 24)) <<'PY'
import sys
exec(open(sys.argv[1]).read().split("width, height, pixels = read_ppm")[0])
width, height, pixels = read_ppm(sys.argv[2])
left, top = int(sys.argv[3]), int(sys.argv[4])
def brightest(y):
    return max(max(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(left + 4, min(left + 240, width)))
rows = [brightest(y) for y in range(top, min(top + 200, height))]
bands, start = [], None
for i, value in enumerate(rows + [0]):
    if value > 90 and start is None:
        start = i
    elif value <= 90 and start is not None:
        bands.append(max(rows[start:i]))
        start = None
print("menu rows' brightest pixels:", bands)
sys.exit(0 if len(bands) >= 7 and bands[4] < 150 and min(bands[:4] + bands[5:7]) > 200 else 1)
PY
then
  echo "FAIL: the disabled \"Schnappschuss\" does not read dimmer than the enabled commands"
  exit 1
fi
echo "PASS: the disabled menu command is drawn dimmer than the enabled ones"

# The bug-report recipe with real input: --record, keys, Ctrl+Q; the file replays to the same frames.
kill "${pids[-1]}" 2>/dev/null || true
wait "${pids[-1]}" 2>/dev/null || true
"$program" --record "$work/session.yaml" >"$work/record.log" 2>&1 &
recorder=$!
pids+=($recorder)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Varnel Simulator" | head -n 1)
[ -n "$window" ] || { echo "FAIL: no recording window"; cat "$work/record.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 3  # the boot splash
for key in Right Right Down Return Escape Escape Left; do
  xdotool key "$key"
  sleep 0.3
done
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$recorder" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$recorder" 2>/dev/null; then echo "FAIL: Ctrl+Q did not end the recording window"; exit 1; fi
[ -s "$work/session.yaml" ] || { echo "FAIL: no session file"; cat "$work/record.log"; exit 1; }
grep -q -- "- key: right" "$work/session.yaml" || { echo "FAIL: the keys are not in the file:"; cat "$work/session.yaml"; exit 1; }
if ! "$program" --run "$work/session.yaml" --out "$work/results" >"$work/run.log" 2>&1; then
  echo "FAIL: the recorded session does not replay:"
  cat "$work/run.log" "$work/session.yaml"
  exit 1
fi
echo "PASS: a session recorded from X keys replays with --run"

# The mesh window's displays: each NodeView fills its panel area with the surround grey; the areas
# are found as bands of rows and, within each, of columns left of the map, in reading order.
cat >"$work/mesh.py" <<'PY'
import sys
exec(open(sys.argv[1]).read().split("width, height, pixels = read_ppm")[0])
width, height, pixels = read_ppm(sys.argv[2])
expected = [[line.rstrip("\n") for line in open(path)] for path in sys.argv[3:]]
surround = bytes((17, 17, 17))
left = width * 3 // 5
def is_surround(x, y):
    at = (y * width + x) * 3
    return pixels[at:at + 3] == surround
def runs(flags):
    result, start = [], None
    for i, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            if i - start > 40:
                result.append((start, i))
            start = None
    return result
areas = []
for top, bottom in runs([any(is_surround(x, y) for x in range(0, left, 4)) for y in range(height)]):
    # The row just inside an area's top edge is surround all across: the panel sits within the margin.
    for x0, x1 in runs([is_surround(x, top + 2) for x in range(left)]):
        areas.append((x0, top, x1 - x0, bottom - top))
if len(areas) != len(expected):
    sys.exit("found %d displays, expected %d: %s" % (len(areas), len(expected), areas))
for (vx, vy, vw, vh), want in zip(areas, expected):
    z = min(max(min((vw - 12) // 128, (vh - 12) // 64), 1), 12)
    x0, y0 = vx + (vw - 128 * z) // 2, vy + (vh - 64 * z) // 2
    shown = ["".join("#" if pixels[((y0 + y * z + z // 2) * width + x0 + x * z + z // 2) * 3] > 128 else "."
                     for x in range(128)) for y in range(64)]
    if shown != want:
        sys.exit("\n".join(shown))
PY

mesh_shows() {  # mesh_shows <page of Anna> <page of Ben>
  import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null &&
    python3 "$work/mesh.py" "$work/oled.py" "$work/shot.ppm" "$work/page-$1.txt" "$work/page-$2.txt" \
      >"$work/last-mismatch.txt" 2>&1
}

"$program" --mesh "$mesh_file" >"$work/mesh.log" 2>&1 &
mesh_window=$!
pids+=($mesh_window)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Mesh" | head -n 1)
[ -n "$window" ] || { echo "FAIL: no mesh window"; cat "$work/mesh.log"; exit 1; }
for _ in $(seq 100); do mesh_shows 0 0 && break; sleep 0.2; done
mesh_shows 0 0 || { echo "FAIL: the mesh window never showed both devices at Home"; cat "$work/last-mismatch.txt"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key Tab
for _ in $(seq 10); do
  xdotool key Right
  for _ in $(seq 10); do mesh_shows 0 1 && break 2; sleep 0.2; done
  mesh_shows 0 0 || break
done
if ! mesh_shows 0 1; then
  echo "FAIL: after Tab and Right the mesh window does not show Anna at Home and Ben on page 1:"
  cat "$work/last-mismatch.txt"
  exit 1
fi
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$mesh_window" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$mesh_window" 2>/dev/null; then echo "FAIL: Ctrl+Q did not end the mesh window"; exit 1; fi
echo "PASS: in the mesh window, real X keys reach only the device that has the focus"

# The English window: LANG=en_US.UTF-8 and no language chosen; the German run above had the default.
LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= "$program" >"$work/english.log" 2>&1 &
english=$!
pids+=($english)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Varnel Simulator" | head -n 1)
[ -n "$window" ] || { echo "FAIL: no English window"; cat "$work/english.log"; exit 1; }
sleep 1
import -window "$window" -depth 8 "ppm:$work/english.ppm" 2>/dev/null
[ -z "${VARNEL_DOC_PICTURES:-}" ] || convert "$work/english.ppm" "$VARNEL_DOC_PICTURES/window-english.png"
if ! python3 - "$work/oled.py" "$work/german.ppm" "$work/english.ppm" <<'PY'
import sys
exec(open(sys.argv[1]).read().split("width, height, pixels = read_ppm")[0])
gw, gh, german = read_ppm(sys.argv[2])
ew, eh, english = read_ppm(sys.argv[3])
bar = 3 * gw * 20  # the menu bar's rows
sys.exit(0 if (gw, gh) == (ew, eh) and german[:bar] != english[:bar] else 1)
PY
then
  echo "FAIL: with LANG=en_US.UTF-8 the menu bar is the German one"
  exit 1
fi
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$english" 2>/dev/null || break; sleep 0.1; done
echo "PASS: with LANG=en_US.UTF-8 the window is English"
