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
# Python module.
require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "skipped: python3-pyatspi is not installed" >&2; exit 77; }
}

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

# Starts the program; its process id is $quavix_pid.
start_quavix() {
  "$quavix" >"$tmp/quavix.log" 2>&1 &
  quavix_pid=$!
  pids+=("$quavix_pid")
}

# Waits up to 5 s for quavix to end after "$1", and checks its exit code 0.
expect_exit_0() {
  local i status=0
  for i in $(seq 50); do kill -0 "$quavix_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$quavix_pid" 2>/dev/null && fail "still running after $1"
  wait "$quavix_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status after $1"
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
