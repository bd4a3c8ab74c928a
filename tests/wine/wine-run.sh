#!/bin/sh
# Runs a Windows program under Wine for CTest and passes on its exit code.
#
#   wine-run.sh --prefix DIR [--screen WIDTHxHEIGHT] [--locale NAME] PROGRAM [ARGUMENT...]
#
# DIR is a 32-bit Wine prefix of the build tree's own, made on first use.
# With --screen the program runs on an X server of that size of its own
# (Xvfb through xvfb-run). --locale gives the Unix locale that Wine takes
# the user's language and the ANSI code page from (C.UTF-8, English and
# Windows-1252, by default); one that the system lacks is made with
# localedef beside the prefix. Runs in one prefix take turns, and each waits for
# the Wine server to end, so that no Wine process outlives the display it
# was started on.
set -eu

prefix=
screen=
locale=C.UTF-8
on_display=
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --locale) locale=$2; shift 2 ;;
    --on-display) on_display=1; shift; break ;;
    *) break ;;
  esac
done
[ -n "$prefix" ] || { echo "wine-run.sh: --prefix is required" >&2; exit 2; }

export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko: the programs under test use neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The tools below, and the making of the prefix, in an English locale.
export LC_ALL=C.UTF-8

if [ -z "$on_display" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    DISPLAY='' wineboot -i >/dev/null 2>&1
    # A crash shows in the test's output, not in a dialog nobody closes.
    DISPLAY='' wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1
    wineserver -w
  fi
  if [ "$(LC_ALL=$locale locale charmap 2>/dev/null)" != UTF-8 ]; then
    export LOCPATH="$prefix.locales"
    mkdir -p "$LOCPATH"
    [ -d "$LOCPATH/$locale" ] || localedef -i "${locale%%.*}" -f UTF-8 "$LOCPATH/$locale"
  fi
  if [ -n "$screen" ]; then
    exec xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" \
      "$0" --prefix "$prefix" --locale "$locale" --on-display "$@"
  fi
  unset DISPLAY
fi

# By default an English user locale, whose ANSI code page is Windows-1252
# like the French one.
status=0
LC_ALL=$locale wine "$@" || status=$?
wineserver -w
exit $status
