#!/usr/bin/env bash
# Makes docs/quavix-linux.png: the Linux window with a converted melody, on
# a virtual screen with openbox, by the session test's own steps.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

quavix_install $QUAVIX_BUILD_PACKAGES $QUAVIX_SESSION_PACKAGES imagemagick
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
QUAVIX_TITLE="Quavix Version $(quavix_version)" QUAVIX_APP_ID="$(sed -n 's/^set(QUAVIX_APP_ID \(.*\))$/\1/p' CMakeLists.txt)" \
  tests/session/session_test.sh build/linux/ui/quavix build/linux/cli/quavix-convert \
  docs/quavix-linux.png
