#!/usr/bin/env bash
# The history that the package and the metainfo carry, made from a NEWS.md
# with every kind of entry (testdata/): the changelog and the releases as
# expected, the changelog readable by dpkg, and a release heading without a
# date refused.
# Usage: news_test.sh NEWS_TOOL
set -euo pipefail
news=$1
data=$(dirname "$0")/testdata
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$news" "$data/NEWS.md" changelog quavix "The Quavix authors <a@example.org>" "$tmp/changelog"
diff -u "$data/changelog.expected" "$tmp/changelog" || fail "changelog"
if command -v dpkg-parsechangelog >/dev/null; then
  [ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>&1)" = 2.0 ] ||
    fail "dpkg-parsechangelog: $(dpkg-parsechangelog -l "$tmp/changelog" 2>&1)"
fi
"$news" "$data/NEWS.md" metainfo "$data/metainfo.xml.in" "$tmp/metainfo.xml"
diff -u "$data/metainfo.xml.expected" "$tmp/metainfo.xml" || fail "metainfo"

printf '# News\n\n## 1.1\n\n- No date.\n' >"$tmp/bad.md"
if "$news" "$tmp/bad.md" changelog quavix "X <x@example.org>" "$tmp/bad" 2>"$tmp/error"; then
  fail "a release heading without a date was taken"
fi
grep -q 'bad.md:3: a release heading needs a version and a date' "$tmp/error" ||
  fail "message: $(cat "$tmp/error")"
echo "news: changelog and releases as expected"
