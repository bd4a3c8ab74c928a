# shellcheck shell=bash
# Sourced by the session tests: a bus of their own, a scratch directory,
# the processes to end, waiting, the program's start and end, and its
# controls as a screen reader sees them (AT-SPI). The caller sets $quavix
# and $convert first.

# Sourced with the script's arguments: first the script runs again on a
# D-Bus session bus of its own, where the accessibility bus starts when the
# program asks for it, with a runtime directory of its own: the accessibility
# bus has its socket there, and would otherwise meet another session's.
if [ -z "${QUAVIX_OWN_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "skipped: dbus is not installed" >&2; exit 77; }
  runtime=$(mktemp -d)
  status=0
  QUAVIX_OWN_BUS=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit "$status"
fi

# Exits with 77 (skipped) when a command of "$@" is missing, or AT-SPI's
# Python module, or GDK's for reading the screen.
require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "skipped: python3-pyatspi is not installed" >&2; exit 77; }
  /usr/bin/python3 -c 'import gi; gi.require_version("Gdk", "3.0")' 2>/dev/null ||
    { echo "skipped: gir1.2-gtk-3.0 is not installed" >&2; exit 77; }
}

# A failed run leaves what it saw in a directory of its own under
# $QUAVIX_SESSION_FAILURES (the working directory if unset): the logs of the
# program, the display server and the window manager, the failure, the
# windows on the screen and a picture of it.
tmp=$(mktemp -d)
pids=()
keep_failure() {
  local kept
  kept=${QUAVIX_SESSION_FAILURES:-$PWD}/$(basename "$0" .sh)-$(date +%Y%m%d-%H%M%S)-$$
  if [ -n "${DISPLAY:-}" ]; then
    xwininfo -root -tree >"$tmp/windows.txt" 2>&1 || true
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/pixels.py" save "$tmp/screen.png" 2>/dev/null || true
  fi
  mkdir -p "$kept" && cp -r "$tmp/." "$kept/" && echo "what the failed run saw is kept in $kept" >&2
}
# The processes end before the next run may take the same display number.
cleanup() {
  local status=$? pid
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || keep_failure
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'echo "FAIL: ended by a signal" | tee -a "$tmp/failure" >&2; exit 1' TERM INT

fail() {
  echo "FAIL: $*" | tee -a "$tmp/failure" >&2
  [ ! -s "$tmp/quavix.log" ] || { echo "--- quavix's output:" >&2; cat "$tmp/quavix.log" >&2; }
  exit 1
}

# Waits up to 20 s for the command "$@" (a program or a function) to
# succeed; the time is for a loaded machine and a build under sanitizers.
# Gives up at once if the program started last has ended.
wait_for() {
  local deadline=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" >/dev/null 2>&1 && return 0
    if [ -n "${quavix_pid:-}" ] && ! kill -0 "$quavix_pid" 2>/dev/null; then
      echo "quavix has ended" >&2
      return 1
    fi
    sleep 0.1
  done
  return 1
}

# Starts the program; its process id is $quavix_pid.
start_quavix() {
  "$quavix" >"$tmp/quavix.log" 2>&1 &
  quavix_pid=$!
  pids+=("$quavix_pid")
}

# Waits up to 30 s for quavix to end after "$1", and checks its exit code 0
# and that GLib, GDK and GTK told of nothing wrong on its standard error,
# but for what matches $display_messages, what the display itself causes.
display_messages='^$'
expect_exit_0() {
  local i status=0
  for i in $(seq 300); do kill -0 "$quavix_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$quavix_pid" 2>/dev/null && fail "still running after $1"
  wait "$quavix_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status after $1"
  ! grep -E '(CRITICAL|WARNING|ERROR) \*\*' "$tmp/quavix.log" | grep -Ev "$display_messages" >/dev/null ||
    fail "messages on standard error after $1"
}

# The conversion of "$1" as quavix-convert gives it.
conversion_of() {
  printf '%s' "$1" | "$convert" 2>/dev/null
}

# The running program through AT-SPI, where it goes by its app id:
# tests/session/atspi.py's commands.
atspi() {
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi.py" "${QUAVIX_APP_ID:?QUAVIX_APP_ID is not set}" "$@"
}

upper_name='Mélodie  Alcatel  302/304'
lower_name='Mélodie  Sendo  (Editeur)'

# The window and its controls as a screen reader finds them: each box named
# by the label above it and labelled by it, the picture named.
expect_accessible_controls() {
  local got want
  want="window|$QUAVIX_TITLE|
text|$upper_name|$upper_name
button|Générer|
button|A Propos...|
button|Quitter|
label|$upper_name|
label|$lower_name|
text|$lower_name|$lower_name
picture|ZEZOVAZID|"
  got=$(atspi describe) || fail "AT-SPI does not reach the program"
  [ "$got" = "$want" ] || fail "the controls through AT-SPI are
$got
expected
$want"
}
