#!/usr/bin/env bash
# ./run.sh --web, once the web page is built: it serves the site on the port
# it is given, says where in one line and then only the requests that fail;
# a port in use gives one line that says so and how to choose another, and
# exit code 1.
set -uo pipefail
cd "$(dirname "$0")/../.."
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# A port that nothing listens on, and a listener that holds another.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
held=$(mktemp -d)
trap 'kill $holder $server 2>/dev/null; rm -rf "$held"' EXIT
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
open(sys.argv[1], "w").write(str(s.getsockname()[1])); time.sleep(600)' "$held/port" &
holder=$!
for _ in $(seq 50); do [ -s "$held/port" ] && break; sleep 0.1; done
busy=$(cat "$held/port")

output=$(timeout 300 ./run.sh --web --port="$busy" 2>&1 </dev/null)
status=$?
last=$(printf '%s\n' "$output" | tail -1)
[ "$status" -eq 1 ] || fail "busy port: exit $status"
[ "$last" = "run.sh: cannot serve on port $busy (Address already in use); choose another with ./run.sh --web --port=N" ] ||
  fail "busy port: '$last'"
printf '%s\n' "$output" | grep -q Traceback && fail "busy port: a traceback"

port=$(free_port)
timeout 300 ./run.sh --web --port="$port" >"$held/out" 2>&1 </dev/null &
server=$!
served=false
for _ in $(seq 300); do
  if python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=2).read()' \
    "http://127.0.0.1:$port/index.html" 2>/dev/null; then
    served=true
    break
  fi
  sleep 0.2
done
$served || fail "free port: nothing served on $port: $(cat "$held/out")"
# The page's files and one that is not there: the line that says where the
# page is, then only the request that failed.
python3 -c '
import sys, urllib.error, urllib.request
for name in ("", "index.html", "page.js", "quavix.js", "quavix.wasm", "sw.js", "manifest.webmanifest", "nothing.png"):
    try:
        urllib.request.urlopen(sys.argv[1] + name, timeout=5).read()
    except urllib.error.HTTPError as error:
        print(name, error.code)' "http://127.0.0.1:$port/" >"$held/fetched"
[ "$(cat "$held/fetched")" = "nothing.png 404" ] || fail "fetched: $(cat "$held/fetched")"
sleep 0.5
said=$(cat "$held/out")
[ "$said" = "Quavix on the web: http://127.0.0.1:$port/ (Ctrl+C to stop)
run.sh: GET /nothing.png HTTP/1.1: code 404, message File not found" ] || fail "free port: said '$said'"

[ "$failures" -eq 0 ] && echo "ok   run.sh --web: a busy port said in one line, a free one served, only its errors said"
[ "$failures" -eq 0 ]
