#!/usr/bin/env bash
# A person's session with quavix on a virtual X screen with a real window
# manager: type a melody into the upper box, press "Générer", copy the lower
# box with the keyboard and compare it with the converter's own result; find
# the controls as a screen reader does (AT-SPI); open the About box, use the
# window while it is open, close it, then destroy it from outside; paste 1 MB
# into the upper box, which keeps 30,000 characters; press "Quitter" and
# check the exit code; close the window, and destroy its X window from
# outside: each ends it with 0, with nothing on standard error from GLib, GDK
# or GTK. The labels are readable, dark on the window's light grey, under
# GTK's light theme and its dark one alike.
# Usage: QUAVIX_TITLE=TITLE QUAVIX_APP_ID=ID session_test.sh QUAVIX CONVERT [SCREENSHOT.png]
#   TITLE is the main window's title, ID its app id, as the build makes them.
#   CONVERT prints the conversion of its standard input (quavix-convert).
#   With SCREENSHOT, the window with a converted melody is saved there.
# Exits with 77 (skipped) when a tool is missing; ./test.sh installs them.
set -euo pipefail
quavix=$1 convert=$2 screenshot=${3:-}
# shellcheck source=tests/session/session_lib.sh
. "$(dirname "$0")/session_lib.sh" "$@"
require Xvfb openbox xdotool xclip ${screenshot:+import}

# A screen of its own on a free display number, which does not start
# afresh when its last client leaves (-noreset): openbox, started just after
# xprop has left, once in a while could not open the display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
wait_for test -s "$tmp/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"
unset WAYLAND_DISPLAY
# xprop fails when it cannot reach the display, but succeeds whether a
# property is there or not: these wait for a value.
x_answers() { xprop -root _NET_SUPPORTING_WM_CHECK; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
has_frame() { xprop -id "$main" _NET_FRAME_EXTENTS | grep -q ' = '; }
wait_for x_answers || fail "Xvfb does not answer on $DISPLAY"
openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
wait_for wm_running || fail "openbox did not start"

title="^${QUAVIX_TITLE:?QUAVIX_TITLE, the main window title, is not set}\$"
export GTK_THEME=Adwaita  # GTK's own light theme, whatever the desktop's
start_quavix
wait_for xdotool search --onlyvisible --name "$title" || fail "no window"
main=$(xdotool search --onlyvisible --name "$title" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || true

# The window manager's frame where the program put the window (centred on
# 1024x768), around a client area of the size Windows gives it; no sizing,
# no maximising.
wait_for has_frame || fail "no frame"
read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
read -r w h < <(xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
read -r l r t b < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "${w}x${h}" = 394x215 ] || fail "client area ${w}x${h}, expected 394x215"
[ "$((x - l)),$((y - t))" = 312,264 ] || fail "frame at $((x - l)),$((y - t)), expected 312,264"
# Its class is the app id, by which desktops find its entry and icon.
xprop -id "$main" WM_CLASS | grep -q "\"$QUAVIX_APP_ID\"" ||
  fail "window class $(xprop -id "$main" WM_CLASS), expected $QUAVIX_APP_ID"
actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
case $actions in
  *MAXIMIZE* | *RESIZE*) fail "the window can be resized: $actions" ;;
esac

expect_accessible_controls
echo "AT-SPI: each box named and labelled by the label above it, the picture named"

# Coordinates are in the client area, as the program places its controls.
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 0.2; }
upper_box() { click 140 60; }
lower_box() { click 140 160; }
generate() { click 332 21; }

# The text of a box, copied with the keyboard and read from the clipboard
# once the program has taken it (up to 5 s; an empty box copies nothing).
copy_box() {
  local i got
  printf 'old clipboard' | xclip -selection clipboard
  "$1"
  xdotool key ctrl+a ctrl+c
  for i in $(seq 50); do
    got=$(xclip -o -selection clipboard)
    [ "$got" = 'old clipboard' ] || break
    sleep 0.1
  done
  printf '%s' "$got"
}

# The number of windows on show with the program's title.
windows_on_show() {
  xdotool search --onlyvisible --name "$title" | wc -l
}
about_box_open() { [ "$(windows_on_show)" -ge 2 ]; }
about_box_closed() { [ "$(windows_on_show)" -eq 1 ]; }
upper_box_holds_more_than() { [ "$(atspi text "$upper_name" | wc -c)" -gt "$1" ]; }

# Whether the label in the rectangle "$@" of the client area (at $x,$y on
# the screen) is readable: its background is the window's light grey, and
# its text stands out from it at least as much as 4.5:1, the least contrast
# for reading that the Web Content Accessibility Guidelines allow. What it
# measured is in $background and $ratio.
label_readable() {
  read -r background ratio < <(/usr/bin/python3 "$(dirname "$0")/pixels.py" contrast \
    "$((x + $1))" "$((y + $2))" "$3" "$4")
  [ "$background" = c0c0c0 ] && awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }'
}

# Checks that both labels are readable once the window is drawn, under the
# theme "$1".
expect_readable_labels() {
  local label background ratio
  for label in "15 5 215 13" "15 104 200 13"; do
    # shellcheck disable=SC2086  # the rectangle's four numbers
    wait_for label_readable $label ||
      fail "label at ${label// /,}: contrast $ratio:1 on #$background under $1, expected 4.5:1 or more on #c0c0c0"
    echo "label at ${label// /,}: contrast $ratio:1 on #$background under $1"
  done
}

# Waits for the lower box to hold the conversion of "$1".
expect_conversion() {
  local want got i
  want=$(conversion_of "$1")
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

expect_readable_labels "$GTK_THEME"

# The About box: its own window, and the main window stays usable.
click 332 49
wait_for about_box_open || fail "no About box"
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
wait_for about_box_closed || fail "the About box did not close"
echo "About box opened and closed"
# Its X window destroyed from outside, the box ends as with its button.
click 332 49
wait_for about_box_open || fail "no About box the second time"
about=$(xdotool search --onlyvisible --name "$title" | grep -vx "$main" | head -1)
xdotool windowclose "$about"
wait_for about_box_closed || fail "the About box destroyed from outside is still on show"
echo "About box destroyed from outside"
# The window manager gives the focus back in its own time: take it now, so
# that the keys below go to the window.
xdotool windowactivate --sync "$main" 2>/dev/null || true

# A paste of 1 MB of melodies, one a line ending in CR LF as Windows
# programs copy them: the box keeps 30,000 characters as Windows counts them
# (each line break CR LF), that is 2,142 lines of 14 and the 12 characters
# of the next melody without its line break; a key pressed then adds
# nothing. Copied back, the lines end in LF. "Générer" converts the first
# 299 characters.
line='1 2#8 3*88 0'
head -c 1000000 < <(yes "$line"$'\r') | xclip -selection clipboard
upper_box
xdotool key ctrl+a ctrl+v
wait_for upper_box_holds_more_than 20000 || fail "the paste did not arrive"
xdotool key ctrl+End
xdotool type 5
want=$(head -n 2142 < <(yes "$line"); printf '%s' "$line")
got=$(copy_box upper_box)
[ "${#got}" -eq "${#want}" ] || fail "upper box holds ${#got} characters after the paste, expected ${#want}"
[ "$got" = "$want" ] || fail "upper box holds other text than the first 30,000 characters of the paste"
echo "1 MB pasted: the upper box keeps 30,000 characters"
generate
expect_conversion "${got//$'\n'/$'\r\n'}"

click 332 77  # "Quitter"
expect_exit_0 "Quitter"
echo "quavix ended with exit code 0"

# The close box (the window manager's close, here by its key) ends it with 0 too.
start_quavix
wait_for xdotool search --onlyvisible --name "$title" || fail "no window on the second start"
main=$(xdotool search --onlyvisible --name "$title" | head -1)
xdotool windowactivate --sync "$main" key alt+F4
expect_exit_0 "closing the window"
echo "closing the window ended quavix with exit code 0"

# Under GTK's dark theme, whose text is light, the labels keep the colours
# Windows gives them. Then, while the box shows the caret and what was
# typed, its X window is destroyed from outside: the program ends through
# WM_DESTROY, with 0.
GTK_THEME=Adwaita:dark start_quavix
wait_for xdotool search --onlyvisible --name "$title" || fail "no window on the third start"
main=$(xdotool search --onlyvisible --name "$title" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || true
wait_for has_frame || fail "no frame on the third start"
read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
expect_readable_labels "Adwaita:dark"
upper_box
xdotool type --delay 30 "$melody"
got=$(copy_box upper_box)
[ "$got" = "$melody" ] || fail "upper box holds '$got' after typing '$melody' on the third start"
xdotool windowclose "$main"
expect_exit_0 "its X window was destroyed"
echo "destroying its X window ended quavix with exit code 0"
