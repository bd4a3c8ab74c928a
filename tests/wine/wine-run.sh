#!/bin/sh
# Runs a Windows program under Wine for CTest and passes on its exit code.
#
#   wine-run.sh --prefix DIR [--screen WIDTHxHEIGHT] PROGRAM [ARGUMENT...]
#
# DIR is a 32-bit Wine prefix of the build tree's own, made on first use.
# With --screen the program runs on an X server of that size of its own
# (Xvfb through xvfb-run), and the Wine server is waited for before the X
# server goes, so that no Wine process outlives the display it uses.
set -eu

prefix=
screen=
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --on-display) shift; break ;;
    *) break ;;
  esac
done
[ -n "$prefix" ] || { echo "wine-run.sh: --prefix is required" >&2; exit 2; }

export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko: the programs under test use neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The program's texts are Windows-1252: run with a French user locale.
export LC_ALL=fr_FR.UTF-8

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      DISPLAY= wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi

if [ -n "$screen" ]; then
  exec xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" \
    "$0" --prefix "$prefix" --on-display "$@"
fi

status=0
wine "$@" || status=$?
[ -z "${DISPLAY:-}" ] || wineserver -w
exit $status
