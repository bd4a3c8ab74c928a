#!/usr/bin/env bash
# Installs the npm package from its tarball alone into an empty folder,
# without the network, and runs package_test.mjs against it with Node: the
# same melodies give the bytes and the words of a native quavix-convert.
#   package_test.sh QUAVIX-VERSION.tgz QUAVIX_CONVERT SOURCE_DIR
set -euo pipefail
tarball=$(realpath "$1") convert=$(realpath "$2") source=$(realpath "$3")
[ -x "$convert" ] || { echo "skipped: no native quavix-convert at $convert" >&2; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
npm install --offline --no-audit --no-fund --cache "$tmp/cache" "$tarball" >/dev/null
[ -f node_modules/quavix/package.json ] || { echo "FAIL: not installed" >&2; exit 1; }
# Nothing but the package itself: no dependency came with it.
[ "$(ls node_modules)" = quavix ] || { echo "FAIL: node_modules holds $(ls node_modules)" >&2; exit 1; }
cp "$source/lib/npm/package_test.mjs" .
QUAVIX_CONVERT=$convert QUAVIX_SOURCE_DIR=$source node package_test.mjs
