#!/usr/bin/env bash
# Builds Quavix and runs it. With no arguments it opens the window (or, with
# no display, converts an example melody); otherwise the arguments are the
# melody, or "-" reads it from standard input. "--web" builds the web page
# and serves it on http://127.0.0.1:8000/.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh

if [ "$*" = "--web" ]; then
  quavix_install cmake ninja-build $QUAVIX_WEB_PACKAGES
  cmake --preset web >/dev/null
  cmake --build --preset web >/dev/null
  echo "Quavix sur le Web : http://127.0.0.1:8000/ (Ctrl+C pour arrêter)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site >/dev/null
fi

quavix_install $QUAVIX_BUILD_PACKAGES
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null

convert=build/linux/cli/quavix-convert
if [ "$*" = "-" ]; then
  exec "$convert"
elif [ $# -gt 0 ]; then
  printf '%s' "$*" | "$convert"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/linux/ui/quavix
else
  echo "Pas d'affichage (ni DISPLAY ni WAYLAND_DISPLAY) : voici la conversion d'un exemple."
  example="1 2#8 3*88 0 5#*88 6#*8 7*8"
  echo "Mélodie Alcatel : $example"
  printf 'Mélodie Sendo   : '
  printf '%s' "$example" | "$convert"
fi
