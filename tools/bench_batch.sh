#!/usr/bin/env bash
# Batch benchmark of quavix-convert --lines: converts a generated collection
# of 64 MiB side by side with a plain byte pass over the same file
# (tr '0-7' 'a-h'), with the same input and output, and reports the ratio of
# the times and the peak memory, also for a 500 MB single line and a 1 GiB
# collection read from a pipe.
#
#   tools/bench_batch.sh [RUNS]     (default 7 runs of each command)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

runs=${1:-7}
quavix_install $QUAVIX_BUILD_PACKAGES time
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
convert=build/linux/cli/quavix-convert
dir=build/bench
mkdir -p "$dir"
collection=$dir/collection.txt

# One MiB of melodies of 20 to 280 characters, one a line, repeated 64 times.
if [ ! -s "$collection" ]; then
  awk 'BEGIN {
    srand(64)
    n = split("1 2# 3* 4#* 58 6#8 7*8 1#*8 288 3#88 4*88 5#*88 0 08 088", token, " ")
    while (size < 1048576) {
      want = 20 + int(rand() * 261); line = ""
      while (length(line) < want) line = line token[1 + int(rand() * n)] " "
      print line; size += length(line) + 1
    }
  }' >"$dir/chunk.txt"
  for _ in $(seq 64); do cat "$dir/chunk.txt"; done >"$collection"
  rm "$dir/chunk.txt"
fi

# Seconds taken by "$@" with the collection on standard input and standard
# output going to $out.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" <"$collection" >"$out"
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}

# Best and median of a list of numbers, one a line.
best() { sort -g | head -1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "Collection: $(wc -l <"$collection") melodies, $(wc -c <"$collection") bytes, $runs runs each"
for out in "$dir/out.txt" /dev/null; do
  : >"$dir/times.tr"
  : >"$dir/times.qx"
  for _ in $(seq "$runs"); do
    seconds tr '0-7' 'a-h' >>"$dir/times.tr"
    seconds "$convert" --lines >>"$dir/times.qx"
  done
  tr_best=$(best <"$dir/times.tr") qx_best=$(best <"$dir/times.qx")
  tr_median=$(median <"$dir/times.tr") qx_median=$(median <"$dir/times.qx")
  awk -v o="$out" -v tb="$tr_best" -v qb="$qx_best" -v tm="$tr_median" -v qm="$qx_median" 'BEGIN {
    printf "Output to %s:\n", o
    printf "  tr 0-7 a-h            best %.3f s, median %.3f s\n", tb, tm
    printf "  quavix-convert --lines best %.3f s, median %.3f s\n", qb, qm
    printf "  ratio                  best %.2f, median %.2f (goal: at most 1.5)\n", qb / tb, qm / tm
  }'
done
rm -f "$dir/out.txt"

# Peak memory, in KiB, of quavix-convert reading the output of "$@".
peak_kib() {
  local args=$1
  shift
  "$@" | /usr/bin/time -f %M "$convert" $args 2>&1 >/dev/null | tail -1
}
one_line() { head -c 500000000 /dev/zero | tr '\0' '1'; }
one_gib() { for _ in $(seq 16); do cat "$collection"; done; }
echo "Peak memory (goal: under 8 MiB):"
echo "  64 MiB collection, --lines: $(peak_kib --lines cat "$collection") KiB"
echo "  1 GiB collection, --lines:  $(peak_kib --lines one_gib) KiB"
echo "  500 MB single line, --lines: $(peak_kib --lines one_line) KiB"
echo "  500 MB single line, whole:   $(peak_kib "" one_line) KiB"
