#!/usr/bin/env bash
# Checks what the README says of quavix-convert against the program:
#
#   readme_test.sh README QUAVIX_CONVERT
#
# - every "`KEYS` gives `SENDO`" and "`KEYS` becomes `SENDO`" (and "gives
#   only") holds;
# - every command that holds a "*" is quoted, or the shell would expand it
#   into file names;
# - every input file that an example converts exists in the source tree.
set -euo pipefail
readme=$1 convert=$2
top=$(dirname "$readme")
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

claims=0
while IFS= read -r claim; do
  keys=$(sed -E 's/^`([^`]*)` (gives|becomes)( only)? `([^`]*)`$/\1/' <<<"$claim")
  want=$(sed -E 's/^`([^`]*)` (gives|becomes)( only)? `([^`]*)`$/\4/' <<<"$claim")
  # Only what reads as converted text: "`8` gives the duration digit `2`" does not.
  [[ $want =~ ^([248]#?[a-g][23]\ |[248]-\ )+$ ]] || continue
  got=$(printf '%s' "$keys" | LC_ALL=C "$convert")
  [ "$got" = "$want" ] || fail "README says \`$keys\` gives \`$want\`; quavix-convert gives \`$got\`"
  claims=$((claims + 1))
done < <(grep -oE '`[0-9#* ]+` (gives|becomes)( only)? `[^`]*`' "$readme")
[ "$claims" -ge 3 ] || fail "only $claims conversions found in the README"

# A command with an unquoted "*": `./run.sh 1 2#8 3*88 0`.
while IFS= read -r command; do
  unquoted=$(sed -E "s/'[^']*'//g" <<<"$command")
  [[ $unquoted != *'*'* ]] || fail "unquoted * in $command"
done < <(grep -oE '`(\./run\.sh|quavix-convert|echo) [^`]*`' "$readme")

# The files that the examples convert.
while IFS= read -r file; do
  [ -e "$top/$file" ] || fail "the README converts $file, which is not in the source tree"
done < <(grep -E '^(\$ )?quavix-convert .*--(wav|midi)=' "$readme" | grep -oE '[^ ]+\.txt' | sort -u)

[ "$failed" -eq 0 ] && echo "README: $claims conversions and its examples checked"
exit "$failed"
