#!/usr/bin/env bash
# Builds Quavix and runs it. See ./run.sh --help.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat <<'TEXT'
Usage: ./run.sh [MELODY... | - | --web [--port=N] | --help]
Builds Quavix (installing the Debian packages it needs) and runs it.

  (nothing)       open the window; with no display, convert an example melody
  MELODY...       convert the melody given in the keypad notation of Alcatel
                  302/304 phones to the Sendo editor's notation ('1 2#8 3*88 0';
                  quote it, or the shell expands 3*88 into file names)
  -               convert standard input
  --web           build the web page and serve it on http://127.0.0.1:8000/
  --port=N        with --web, serve on port N instead of 8000
  --help          show this help

The programs are built in build/linux/: build/linux/ui/quavix (the window)
and build/linux/cli/quavix-convert (the command line, see its --help).
TEXT
}

web=false
port=8000
case "${1:-}" in
  --help | -h)
    usage
    exit 0
    ;;
  --web)
    web=true
    shift
    for argument in "$@"; do
      case "$argument" in
        --port=*) port=${argument#--port=} ;;
        *)
          echo "run.sh: --web takes only --port=N, not '$argument'" >&2
          exit 2
          ;;
      esac
    done
    if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
      echo "run.sh: --port takes a port number from 1 to 65535, not '$port'" >&2
      exit 2
    fi
    ;;
esac

. tools/deps.sh

# Configures and builds PRESET. On a terminal the build shows its progress
# (on standard error, which keeps standard output for the melody); otherwise
# its output is kept in a log, shown whole when the build fails.
build() {
  local preset=$1 log
  if [ -t 2 ]; then
    echo "Building Quavix ($preset preset) in build/$preset/..." >&2
    cmake --preset "$preset" >&2 && cmake --build --preset "$preset" >&2 && return 0
    echo "run.sh: the build failed; its errors are above" >&2
    exit 1
  fi
  mkdir -p build
  log=build/run-$preset.log
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: the build failed; its errors are above (and in $log)" >&2
    exit 1
  fi
}

if $web; then
  quavix_install cmake ninja-build $QUAVIX_WEB_PACKAGES
  build web
  # The server itself tells whether the port is free: one line when not.
  exec python3 - "$port" build/web/site <<'PY'
import functools, http.server, sys
port, folder = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
handler.log_message = lambda *args: None
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    sys.exit(f"run.sh: cannot serve on port {port} ({error.strerror}); "
             f"choose another with ./run.sh --web --port=N")
print(f"Quavix on the web: http://127.0.0.1:{port}/ (Ctrl+C to stop)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
fi

quavix_install $QUAVIX_BUILD_PACKAGES
build linux

convert=build/linux/cli/quavix-convert
if [ "$*" = "-" ]; then
  exec "$convert"
elif [ $# -gt 0 ]; then
  printf '%s' "$*" | "$convert"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/linux/ui/quavix
else
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY): here is an example melody converted."
  example="1 2#8 3*88 0 5#*88 6#*8 7*8"
  echo "Alcatel melody: $example"
  printf 'Sendo melody:   '
  printf '%s' "$example" | "$convert"
fi
