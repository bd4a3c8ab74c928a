#!/usr/bin/env bash
# Renders the manual page "$1" as man(1) shows it, and fails on any warning
# of groff or man. Exits with 77 (skipped) when man is not installed.
set -euo pipefail
command -v man >/dev/null || { echo "skipped: man is not installed" >&2; exit 77; }
errors=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
[ -z "$errors" ] || { echo "FAIL: $1: $errors" >&2; exit 1; }
lines=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$1" 2>/dev/null | wc -l)
[ "$lines" -gt 10 ] || { echo "FAIL: $1 renders as $lines lines" >&2; exit 1; }
echo "$1: $lines lines, no warning"
