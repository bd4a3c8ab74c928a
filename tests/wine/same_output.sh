#!/bin/sh
# Checks that quavix-convert.exe, run under Wine, writes the same bytes as the
# Linux quavix-convert for the same melodies and options: Sendo and RTTTL
# text, WAV and MIDI files, and messages.
#
#   same_output.sh LINUX_PROGRAM WINDOWS_PROGRAM SOURCE_DIR RUNNER...
#
# RUNNER... is the command that runs a Windows program (wine-run.sh and its
# options). Exits with 77, a skipped test, when LINUX_PROGRAM is empty.
set -eu

linux=$1
windows=$2
source_dir=$3
shift 3
[ -n "$linux" ] || { echo "no Linux quavix-convert to compare with"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"

# The inputs: every note and length, a known tune, a collection of lines
# with CR LF and LF endings, and RTTTL and Sendo texts to bring in.
cd "$work/linux"
printf '1 2 3 4 5 6 7 0 1# 2# 3# 4# 5# 6# 7# 08 1* 2* 3* 4* 5* 6* 7* 088 1#* 2#* 3#* 4#* 5#* 6#* 7#*' \
  >notes.txt
cp "$source_dir/docs/elise.txt" elise.txt
printf '1 2#8 3*88 0\r\n5#*88 6#*8 7*8\n\n0 08 088\r\n%0400d\n4' 1 >collection.txt
printf 'M\351lodie 12 \2153#' >latin1.txt
printf 'Nokia:d=4,o=5,b=225:8e6,8d6,f#,g#,8c#6,8b,d,e,8b,8a,c#,e,2a\r\na:d=16,o=4:c,1d.,e7,8p.\n\nb::c,x\n' \
  >tunes.txt
printf '4c2 2#d2\r\n8e3 4- 4h2\n' >sendo.txt
cp ./*.txt ../windows/

# One case a line: its number and the options; standard output goes to N.out,
# standard error to N.err.
cases='1 -f rtttl --wav=1.wav --midi=1.mid notes.txt
2 -f rtttl --tempo=25 --name=lent --wav=2.wav --midi=2.mid notes.txt
3 -f rtttl -t 900 --wav=3.wav --midi=3.mid elise.txt
4 --tempo=160 --wav=4.wav --midi=4.mid elise.txt
5 --lines collection.txt
6 --lines -f rtttl collection.txt
7 collection.txt latin1.txt -
8 -f rtttl latin1.txt
9 --from=rtttl -f alcatel --lines tunes.txt
10 --from=rtttl -f rtttl --lines tunes.txt
11 --from=sendo -f alcatel sendo.txt collection.txt'

echo "$cases" | while read -r n options; do
  # shellcheck disable=SC2086
  "$linux" $options <elise.txt >"$n.out" 2>"$n.err" || true
done

# The same commands in one batch file, so that Wine starts once.
cd "$work/windows"
echo "$cases" | while read -r n options; do
  printf '"Z:%s" %s < elise.txt > %s.out 2> %s.err\r\n' "$windows" "$options" "$n" "$n"
done >run.bat
# Some cases fail on purpose: the batch file's status is Wine's alone.
printf 'exit /b 0\r\n' >>run.bat
"$@" cmd /c run.bat

status=0
compared=0
cd "$work/linux"
for file in *.out *.err *.wav *.mid; do
  compared=$((compared + 1))
  if ! cmp -s "$file" "../windows/$file"; then
    echo "DIFFERENT: $file"
    status=1
  fi
done
for file in 1.wav 2.wav 3.wav 4.wav 1.mid 2.mid 3.mid 4.mid; do
  [ -s "$file" ] || { echo "MISSING: $file"; status=1; }
done
[ "$status" -ne 0 ] || echo "same bytes: $compared files"
exit $status
