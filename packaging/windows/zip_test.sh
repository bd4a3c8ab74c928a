#!/usr/bin/env bash
# Makes the Windows download and uses it as a user would: unpacked into a
# folder whose path has spaces and accents, in a fresh Wine prefix, the
# window converts a melody and quits with 0, and the command line converts
# a file.
#
#   packaging/windows/zip_test.sh [BUILD_DIR]   (build/windows by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/windows}
runner=$PWD/tests/wine/wine-run.sh

cmake --build "$build" --target package
version=$(. tools/deps.sh && quavix_version)
zip=$(realpath "$build/Quavix-$version-win32.zip")
folder="Quavix-$version-win32"
echo "$zip: $(stat -c %s "$zip") bytes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/wineprefix"
# Made here before anything is unpacked into it.
"$runner" --prefix "$prefix" cmd /c exit 0
unpacked="$prefix/drive_c/Mes mélodies/Quavix été"
windows_unpacked='C:\Mes mélodies\Quavix été'
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

listed=$(cd "$unpacked" && find . -type f | sort | tr '\n' ' ')
expected="./$folder/LICENSE.txt ./$folder/LISEZMOI.txt ./$folder/README.txt ./$folder/quavix-convert.exe ./$folder/quavix.exe "
[ "$listed" = "$expected" ] || fail "the zip holds: $listed"
for text in README.txt LISEZMOI.txt LICENSE.txt; do
  file="$unpacked/$folder/$text"
  lines=$(grep -c '' "$file")
  [ "$(grep -c $'\r$' "$file")" = "$lines" ] || fail "$text: lines without CR LF"
  [ "$lines" -gt 10 ] || fail "$text: $lines lines"
done
for text in README.txt LISEZMOI.txt; do
  iconv -f UTF-8 -t UTF-8 "$unpacked/$folder/$text" >/dev/null || fail "$text: not UTF-8"
  [ "$(head -c 3 "$unpacked/$folder/$text")" = $'\xEF\xBB\xBF' ] ||
    fail "$text: no byte order mark"
  grep -q "Générer" "$unpacked/$folder/$text" || fail "$text: says nothing of the window"
done
cmp -s <(tr -d '\r' <"$unpacked/$folder/LICENSE.txt") LICENSE || fail "LICENSE.txt is not LICENSE"

echo "The window, from $windows_unpacked\\$folder"
"$runner" --prefix "$prefix" --screen 1024x768 "$build/tests/wine/quavix_wine_test.exe" \
  "$windows_unpacked\\$folder\\quavix.exe" \
  --gtest_filter='Commands.ExampleGivesItsSendoText:Exit.QuitButtonEndsTheProcessWithCodeZero'

echo "The command line, from $windows_unpacked\\$folder"
printf '1 2#8 3*88 0' >"$unpacked/sonnerie d'été.txt"
out=$(cd "$unpacked" && "$runner" --prefix "$prefix" "$windows_unpacked\\$folder\\quavix-convert.exe" \
  --wav=été.wav "sonnerie d'été.txt")
[ "$out" = "4c2 2#d2 8e3 4- " ] || fail "quavix-convert.exe wrote '$out'"
[ "$(head -c 4 "$unpacked/été.wav")" = RIFF ] || fail "no été.wav"
echo "The zip works."
