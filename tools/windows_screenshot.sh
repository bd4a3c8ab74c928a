#!/usr/bin/env bash
# Makes docs/quavix-windows.png: quavix.exe under Wine, in the frame of a
# window manager (openbox) on a virtual X screen, with a melody converted.
#
#   tools/windows_screenshot.sh [MELODY]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

# shellcheck disable=SC2086
quavix_install $QUAVIX_BUILD_PACKAGES $QUAVIX_WINDOWS_PACKAGES openbox xdotool imagemagick
cmake --preset windows >/dev/null
cmake --build --preset windows >/dev/null

melody=${1:-"1 2#8 3*88 0 5#*88 6#*8 7*8"}
exe=build/windows/ui/quavix.exe
out=docs/quavix-windows.png
export QUAVIX_TITLE="Quavix Version $(quavix_version)"
export QUAVIX_MELODY="$melody" QUAVIX_EXE="$exe" QUAVIX_OUT="$out"
export WINEPREFIX="$PWD/build/windows/wineprefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The tests' prefix: wait for a test run in it to end, as they do.
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/system.reg" ] || DISPLAY='' wineboot -i >/dev/null 2>&1

# shellcheck disable=SC2016 # expanded by the inner shell
xvfb-run -a -s "-screen 0 640x400x24 -nolisten tcp" bash -c '
  set -euo pipefail
  openbox >/dev/null 2>&1 &
  sleep 1
  wine "$QUAVIX_EXE" &
  wid=$(xdotool search --sync --name "^$QUAVIX_TITLE\$" | head -1)
  sleep 1
  # Client coordinates: the upper box, then the "Generer" button.
  xdotool mousemove --window "$wid" 100 50 click 1
  xdotool type --delay 30 "$QUAVIX_MELODY"
  xdotool mousemove --window "$wid" 330 20 click 1
  xdotool mousemove 0 0
  sleep 1
  # The screen is black around the framed window.
  import -window root -trim +repage "$QUAVIX_OUT"
  wineserver -k
'
echo "$out"
