#!/usr/bin/env bash
# Runs the tests of the Python module with Debian's python3 and pytest;
# skipped (77) where python3-cffi or python3-pytest is missing. pytest's
# exit 5 (no test collected) is a failure.
set -uo pipefail
python=/usr/bin/python3
"$python" -c 'import cffi, pytest' 2>/dev/null || { echo "skipped: python3-cffi or python3-pytest missing" >&2; exit 77; }
cd "$(dirname "$0")"
"$python" -m pytest -q -p no:cacheprovider "$@" .
status=$?
[ "$status" -ne 5 ] || { echo "FAIL: pytest collected no test" >&2; exit 1; }
exit "$status"
