#!/usr/bin/env bash
# The window program's start-up without a display: --help and --version
# print and exit 0, in the user's language; with no display, one line says
# so and the exit code is 1.
# Usage: start_test.sh QUAVIX VERSION
set -uo pipefail
quavix=$1
version=$2
failures=0

# check NAME EXPECTED_CODE EXPECTED_TEXT LANGUAGE ARGS...: the first line of
# the program's output (standard output and error together).
check() {
  local name=$1 code=$2 text=$3 language=$4
  shift 4
  local output status
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 LANGUAGE="$language" \
    "$quavix" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || [ "$(printf '%s\n' "$output" | head -1)" != "$text" ]; then
    echo "FAIL $name: exit $status, output:"
    printf '%s\n' "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check help 0 "Usage: quavix [--help] [--version]" "" --help
check help_french 0 "Usage : quavix [--help] [--version]" fr --help
check version 0 "quavix $version" "" --version
check no_display 1 "quavix: no display is available (neither DISPLAY nor WAYLAND_DISPLAY)" ""
check no_display_french 1 "quavix: aucun affichage (DISPLAY ou WAYLAND_DISPLAY) n'est disponible" fr
# Anything else is the window's, which takes no argument: it still needs a display.
check other_argument 1 "quavix: no display is available (neither DISPLAY nor WAYLAND_DISPLAY)" "" --helpx

# A help that goes nowhere is a failure, as with any GNU program.
if "$quavix" --help >/dev/full 2>/dev/null; then
  echo "FAIL help_to_full: exit 0 on a full device"
  failures=$((failures + 1))
else
  echo "ok   help_to_full"
fi

[ "$failures" -eq 0 ]
