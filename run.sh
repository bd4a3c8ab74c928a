#!/usr/bin/env bash
# Builds Quavix and runs it. See ./run.sh --help.
set -euo pipefail

usage() {
  cat <<'TEXT'
Usage: ./run.sh [MELODY... | -] [-- OPTION...]
       ./run.sh --web [--port=N]
       ./run.sh --help | --version
Builds Quavix (installing the Debian packages it needs) and runs it.

  (nothing)       open the window; with no display, convert an example melody
  MELODY...       convert the melody given in the keypad notation of Alcatel
                  302/304 phones to the Sendo editor's notation ('1 2#8 3*88 0';
                  quote it, or the shell expands 3*88 into file names)
  -               convert standard input
  -- OPTION...    hand everything after -- to quavix-convert, which converts
                  the MELODY, or else the files it names or standard input:
                  ./run.sh '1 2#8 3*88 0' -- --format=rtttl
                  ./run.sh -- --from=rtttl docs/examples/nokia.rtttl
                  ./run.sh -- --help (quavix-convert's options)
  --web           build the web page and serve it on http://127.0.0.1:8000/
  --port=N        with --web, serve on port N instead of 8000
  --version       show the version
  --help          show this help

The programs are built in build/linux/: build/linux/ui/quavix (the window)
and build/linux/cli/quavix-convert (the command line, see its --help).
TEXT
}

# The error of a command line that run.sh does not take, with where to look.
usage_error() {
  echo "run.sh: $*; see ./run.sh --help" >&2
  exit 2
}

# What the command line asks: the melody's words, standard input, options
# for quavix-convert (after --), or the web page and its port.
caller=$PWD
cd "$(dirname "$0")"
top=$PWD
web=false
port=
from_stdin=false
melody=()
convert_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h)
      usage
      exit 0
      ;;
    --version)
      . tools/deps.sh
      echo "Quavix $(quavix_version)"
      exit 0
      ;;
    --web) web=true ;;
    --port=*) port=${1#--port=} ;;
    --)
      shift
      convert_options=("$@")
      break
      ;;
    -) from_stdin=true ;;
    -*) usage_error "unknown option '$1' (options for quavix-convert go after --: ./run.sh MELODY -- $1)" ;;
    *) melody+=("$1") ;;
  esac
  shift
done
if $web; then
  [ ${#melody[@]} -eq 0 ] && ! $from_stdin && [ ${#convert_options[@]} -eq 0 ] ||
    usage_error "--web takes only --port=N"
  port=${port:-8000}
  if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    usage_error "--port takes a port number from 1 to 65535, not '$port'"
  fi
elif [ -n "$port" ]; then
  usage_error "--port=N goes with --web: ./run.sh --web --port=$port"
fi
if $from_stdin && [ ${#melody[@]} -gt 0 ]; then
  usage_error "give the melody or - (standard input), not both"
fi

. tools/deps.sh

# Configures PRESET's build tree when run.sh has not since the presets last
# changed (build/PRESET/run.sh-configured marks when it has), and builds it. On a terminal the build shows its progress (on standard
# error, which keeps standard output for the melody), unless it has nothing
# to do; otherwise its output is kept in a log, shown whole when it fails.
build() {
  local preset=$1 log
  if [ -t 2 ]; then
    {
      if ! [ CMakePresets.json -ot "build/$preset/run.sh-configured" ]; then
        echo "Building Quavix ($preset preset) in build/$preset/..."
        configure "$preset" && cmake --build --preset "$preset"
      else
        cmake --build --preset "$preset" 2>&1 | quiet_when_up_to_date "$preset"
      fi
    } >&2 && return 0
    echo "run.sh: the build failed; its errors are above" >&2
    exit 1
  fi
  mkdir -p build
  log=build/run-$preset.log
  if ! {
    { [ CMakePresets.json -ot "build/$preset/run.sh-configured" ] || configure "$preset"; } &&
      cmake --build --preset "$preset"
  } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: the build failed; its errors are above (and in $log)" >&2
    exit 1
  fi
}

# Configures the build tree of preset "$1".
configure() {
  cmake --preset "$1" && touch "build/$1/run.sh-configured"
}

# Passes on the build's output from its first line of work: an up-to-date
# tree (its globs checked, then "no work to do") shows nothing.
quiet_when_up_to_date() {
  local line working=false
  while IFS= read -r line; do
    if ! $working; then
      case $line in
        *"Re-checking globbed directories..."* | "ninja: no work to do.") continue ;;
      esac
      working=true
      echo "Building Quavix ($1 preset) in build/$1/..."
    fi
    printf '%s\n' "$line"
  done
}

if $web; then
  quavix_install cmake ninja-build $QUAVIX_WEB_PACKAGES
  build web
  # The server itself tells whether the port is free: one line when not.
  exec python3 - "$port" build/web/site <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    """Serves the site, and says only what went wrong."""

    def log_request(self, code="-", size="-"):
        pass

    def log_message(self, format, *args):
        sys.stderr.write(f"run.sh: {self.requestline or 'a request'}: {format % args}\n")

class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if not isinstance(error, ConnectionError):  # a browser that closed its connection
            sys.stderr.write(f"run.sh: a request failed: {error!r}\n")

port, folder = int(sys.argv[1]), sys.argv[2]
try:
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder))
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

# quavix-convert runs where run.sh was started, for the files it names.
convert=$top/build/linux/cli/quavix-convert
cd "$caller"
if [ ${#melody[@]} -gt 0 ]; then
  printf '%s' "${melody[*]}" | "$convert" "${convert_options[@]}"
elif $from_stdin || [ ${#convert_options[@]} -gt 0 ]; then
  exec "$convert" "${convert_options[@]}"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/linux/ui/quavix"
else
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY): here is an example melody converted."
  example="1 2#8 3*88 0 5#*88 6#*8 7*8"
  echo "Alcatel melody: $example"
  printf 'Sendo melody:   '
  printf '%s' "$example" | "$convert"
fi
