#!/usr/bin/env bash
# quavix under Wayland, on weston's headless backend, driven through AT-SPI
# as a screen reader drives it: the window appears with its controls, a
# melody set into the upper box is converted into the lower one when
# "Générer" is pressed, and "Quitter" ends the program with exit code 0.
# Usage: QUAVIX_TITLE=TITLE QUAVIX_APP_ID=ID wayland_test.sh QUAVIX CONVERT
#   TITLE is the main window's title, ID its app id; CONVERT is quavix-convert.
# Exits with 77 (skipped) when a tool is missing; ./test.sh installs them.
set -euo pipefail
quavix=$1 convert=$2
# shellcheck source=tests/session/session_lib.sh
. "$(dirname "$0")/session_lib.sh" "$@"
require weston

# A compositor of its own, with no screen and no input device, its socket
# in the session's own runtime directory.
weston --backend=headless-backend.so --socket=quavix-wayland --width=1024 --height=768 \
  --idle-time=0 --no-config >"$tmp/weston.log" 2>&1 &
pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/quavix-wayland" || fail "weston did not start"
export WAYLAND_DISPLAY=quavix-wayland GDK_BACKEND=wayland
unset DISPLAY
# The compositor has no seat: GDK finds no keyboard when GTK asks for one.
display_messages="gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT \\(seat\\)' failed"

start_quavix
wait_for atspi describe || fail "no window"
expect_accessible_controls
echo "Wayland: the window and its controls, each box labelled"

melody='1 2#8 3*88 0 5#*88 6#*8 7*8'
atspi set-text "$upper_name" "$melody"
atspi press 'Générer'
want=$(conversion_of "$melody")
lower_box_holds_conversion() { [ "$(atspi text "$lower_name")" = "$want" ]; }
wait_for lower_box_holds_conversion ||
  fail "lower box holds '$(atspi text "$lower_name")', expected '$want'"
echo "Wayland: conversion: $want"

atspi press 'Quitter'
expect_exit_0 "Quitter"
echo "Wayland: quavix ended with exit code 0"
