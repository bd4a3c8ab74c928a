#!/usr/bin/env bash
# A person's session with quavix on a virtual screen with a real window
# manager: type a melody into the upper box, press "Générer", copy the lower
# box with the keyboard and compare it with the converter's own result; open
# the About box, use the window while it is open, close it; press "Quitter"
# and check the exit code.
# Usage: QUAVIX_TITLE=TITLE session_test.sh QUAVIX CONVERT [SCREENSHOT.png]
#   TITLE is the main window's title, as the build makes it.
#   CONVERT prints the conversion of its standard input (quavix-convert).
#   With SCREENSHOT, the window with a converted melody is saved there.
# Exits with 77 (skipped) when a tool is missing; ./test.sh installs them.
set -euo pipefail
quavix=$1 convert=$2 screenshot=${3:-}
for tool in Xvfb openbox xdotool xclip ${screenshot:+import}; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$tmp/quavix.log" ] || { echo "--- quavix's output:" >&2; cat "$tmp/quavix.log" >&2; }
  exit 1
}

# Waits up to 10 s for the command "$@" to succeed.
wait_for() {
  local i
  for i in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A screen of its own on a free display number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
wait_for test -s "$tmp/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"
unset WAYLAND_DISPLAY
openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
wait_for xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"

title="^${QUAVIX_TITLE:?QUAVIX_TITLE, the main window title, is not set}\$"
"$quavix" >"$tmp/quavix.log" 2>&1 &
quavix_pid=$!
pids+=($quavix_pid)
wait_for xdotool search --onlyvisible --name "$title" || fail "no window"
main=$(xdotool search --onlyvisible --name "$title" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || true

# The window manager's frame where the program put the window (centred on
# 1024x768), around a client area of the size Windows gives it; no sizing,
# no maximising.
read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
read -r w h < <(xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
wait_for xprop -id "$main" _NET_FRAME_EXTENTS || fail "no frame"
read -r l r t b < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "${w}x${h}" = 394x215 ] || fail "client area ${w}x${h}, expected 394x215"
[ "$((x - l)),$((y - t))" = 312,264 ] || fail "frame at $((x - l)),$((y - t)), expected 312,264"
actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
case $actions in
  *MAXIMIZE* | *RESIZE*) fail "the window can be resized: $actions" ;;
esac

# Coordinates are in the client area, as the program places its controls.
# Waits up to 5 s for quavix to end after "$1", and checks its exit code 0.
expect_exit_0() {
  local i status=0
  for i in $(seq 50); do kill -0 "$quavix_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$quavix_pid" 2>/dev/null && fail "still running after $1"
  wait "$quavix_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status after $1"
}

click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 0.2; }
upper_box() { click 140 60; }
lower_box() { click 140 160; }
generate() { click 332 21; }

# The text of a box, copied with the keyboard and read from the clipboard.
copy_box() {
  printf 'old clipboard' | xclip -selection clipboard
  "$1"
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard
}

# Waits for the lower box to hold the conversion of "$1".
expect_conversion() {
  local want got i
  want=$(printf '%s' "$1" | "$convert")
  for i in $(seq 20); do
    got=$(copy_box lower_box)
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  fail "lower box holds '$got', expected '$want' for '$1'"
}

melody='1 2#8 3*88 0 5#*88 6#*8 7*8'
upper_box
xdotool type --delay 30 "$melody"
got=$(copy_box upper_box)
[ "$got" = "$melody" ] || fail "upper box holds '$got' after typing '$melody'"
generate
expect_conversion "$melody"
echo "conversion: $(printf '%s' "$melody" | "$convert")"

if [ -n "$screenshot" ]; then
  lower_box  # no selection left from the copy
  upper_box  # the caret back at the end of the typed melody
  xdotool key ctrl+End
  sleep 0.3
  import -window root "$tmp/screen.png"
  convert "$tmp/screen.png" -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage \
    "$screenshot"
  echo "screenshot: $screenshot"
fi

# The About box: its own window, and the main window stays usable.
click 332 49
wait_for test "$(xdotool search --onlyvisible --name "$title" | wc -l)" -ge 2 || fail "no About box"
about=$(xdotool search --onlyvisible --name "$title" | grep -vx "$main" | head -1)
# Both are centred on the screen: move the box off the window, as a user would.
xdotool windowmove --sync "$about" 0 0
more="$melody 4*8"
upper_box
xdotool key ctrl+End
xdotool type --delay 30 " 4*8"
generate
expect_conversion "$more"
xdotool windowactivate --sync "$about" key Return
wait_for test "$(xdotool search --onlyvisible --name "$title" | wc -l)" -eq 1 ||
  fail "the About box did not close"
echo "About box opened and closed"

click 332 77  # "Quitter"
expect_exit_0 "Quitter"
echo "quavix ended with exit code 0"

# The close box (the window manager's close, here by its key) ends it with 0 too.
"$quavix" >"$tmp/quavix.log" 2>&1 &
quavix_pid=$!
pids+=($quavix_pid)
wait_for xdotool search --onlyvisible --name "$title" || fail "no window on the second start"
main=$(xdotool search --onlyvisible --name "$title" | head -1)
xdotool windowactivate --sync "$main" key alt+F4
expect_exit_0 "closing the window"
echo "closing the window ended quavix with exit code 0"
