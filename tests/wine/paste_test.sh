#!/bin/sh
# Texts pasted into quavix.exe convert as the Linux quavix-convert converts
# their files:
#
#   paste_test.sh LINUX_CONVERT CASES_TSV COMMAND...
#
# writes the cases of tests/cli/window_cases.py with LINUX_CONVERT into
# CASES_TSV, then runs COMMAND (quavix_wine_test under Wine) on them. Exits
# with 77 (skipped) without a Linux quavix-convert.
set -eu
convert=$1 cases=$2
shift 2
[ -n "$convert" ] && [ -x "$convert" ] || { echo "skipped: no Linux quavix-convert" >&2; exit 77; }
python3 "$(dirname "$0")/../cli/window_cases.py" "$convert" "$cases"
exec "$@" --window-cases="$cases" --gtest_filter='Paste.*'
