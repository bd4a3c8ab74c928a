#!/usr/bin/env bash
# Batch benchmark of quavix-convert --lines: converts a generated collection
# of 64 MiB side by side with a plain copy of the same file (cat) and a plain
# byte pass over it (tr '0-7' 'a-h'), with the same input and output, on one
# thread (--jobs=1) and on the default number of threads, and reports the
# medians of the times and their ratios to tr's and to cat's, with the share
# of the processors' time that the host of a virtual machine took meanwhile
# (steal: figures from a busy host are not worth much); then the peak memory,
# also for a 1 GiB collection read from a file and from a pipe, and a 500 MB
# single line read from a pipe; then the time and peak memory of --lines on
# a single line of 500 MB from the file and through a pipe, beside cat's
# copy of it; then 100,000 generated RTTTL tunes converted to RTTTL, to the
# Sendo text and to the keypad, on one thread and on the default ones, beside rtttl-parse
# (node) parsing every line of the same file, with the peak memory.
#
#   tools/bench_batch.sh [RUNS]     (default 9 runs of each command)
#
# QUAVIX_BENCH_CONVERT=PROGRAM times another quavix-convert (one built from
# an older commit, say) in place of the one the script builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

runs=${1:-9}
quavix_bench_setup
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

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The processors' times so far (/proc/stat): busy and stolen, in ticks.
cpu_ticks() { awk '/^cpu / { print $2 + $3 + $4 + $7 + $8, $9 }' /proc/stat; }

# The commands measured, each run once in turn in every round, so that the
# runs of a round share the machine's state of the moment.
names=(cat tr jobs1 default)
labels=("cat" "tr 0-7 a-h" "quavix-convert --lines --jobs=1" "quavix-convert --lines")
commands=("cat" "tr 0-7 a-h" "$convert --lines --jobs=1" "$convert --lines")

echo "Machine: $(nproc) processors, $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
echo "quavix-convert by default: --jobs=$(nproc | awk '{ print ($1 < 8 ? $1 : 8) }')"
echo "Classifications this processor runs, the last one used:" \
  $(build/linux/converter/batch_benchmark --benchmark_list_tests | sed -n 's|^BM_ConvertLines/||p')
echo "Collection: $(wc -l <"$collection") melodies, $(wc -c <"$collection") bytes, $runs rounds"
for out in "$dir/out.txt" /dev/null; do
  for name in "${names[@]}"; do : >"$dir/times.$name"; done
  read -r busy_before stolen_before < <(cpu_ticks)
  for _ in $(seq "$runs"); do
    for i in "${!names[@]}"; do
      # shellcheck disable=SC2086
      seconds ${commands[$i]} >>"$dir/times.${names[$i]}"
    done
  done
  read -r busy_after stolen_after < <(cpu_ticks)
  tr_median=$(median <"$dir/times.tr")
  cat_median=$(median <"$dir/times.cat")
  echo "Output to $out: median times, and ratios to tr and to cat" \
    "($(awk -v b=$((busy_after - busy_before)) -v s=$((stolen_after - stolen_before)) \
      'BEGIN { printf "%.0f", (b + s > 0 ? 100 * s / (b + s) : 0) }')% of the processor time stolen)"
  for i in "${!names[@]}"; do
    awk -v c="${labels[$i]}" -v m="$(median <"$dir/times.${names[$i]}")" -v t="$tr_median" \
      -v k="$cat_median" 'BEGIN { printf "  %-32s %.3f s  / tr %.2f  / cat %.2f\n", c, m, m / t, m / k }'
  done
done
rm -f "$dir/out.txt"

# Peak memory, in KiB, of quavix-convert with the options $1 reading the
# output of "${@:2}".
peak_kib() {
  local args=$1
  shift
  # shellcheck disable=SC2086
  "$@" | /usr/bin/time -f %M "$convert" $args 2>&1 >/dev/null | tail -1
}
one_line() { head -c 500000000 /dev/zero | tr '\0' '1'; }
one_gib() { for _ in $(seq 16); do cat "$collection"; done; }
# The same, as a file, which quavix-convert reads in place.
big=$dir/collection-1g.txt
[ -s "$big" ] || one_gib >"$big"
echo "Peak resident memory (KiB), --jobs=1 and default:"
for what in "64 MiB collection, --lines, from a pipe|--lines|cat $collection" \
  "1 GiB collection, --lines, from a pipe|--lines|one_gib" \
  "500 MB single line, --lines|--lines|one_line" \
  "500 MB single line, whole input||one_line"; do
  IFS='|' read -r label args source <<<"$what"
  # shellcheck disable=SC2086
  echo "  $label: $(peak_kib "$args --jobs=1" $source) and $(peak_kib "$args" $source)"
done
for file in "$collection" "$big"; do
  echo "  $(du -h "$file" | cut -f1) collection, --lines, from the file:" \
    "$(/usr/bin/time -f %M "$convert" --lines --jobs=1 <"$file" 2>&1 >/dev/null | tail -1) and" \
    "$(/usr/bin/time -f %M "$convert" --lines <"$file" 2>&1 >/dev/null | tail -1)"
done

# A single line of 500 MB: read in place and through a pipe, the median of
# the rounds' times and the largest peak memory, beside cat's copy of it
# (the floor: cat to /dev/null for the file, cat into cat for the pipe).
line=$dir/line.txt
[ -s "$line" ] || one_line >"$line"
# Seconds and peak KiB of "$@" run with /usr/bin/time, output to /dev/null.
timed() { /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -1; }
echo "A single line of $(wc -c <"$line") bytes, --lines (median seconds, peak KiB):"
for what in "cat, from the file|cat $line" \
  "quavix-convert --jobs=1, from the file|$convert --lines --jobs=1 $line" \
  "quavix-convert, from the file|$convert --lines $line" \
  "cat into cat, through a pipe|cat|cat $line" \
  "quavix-convert --jobs=1, through a pipe|$convert --lines --jobs=1|cat $line" \
  "quavix-convert, through a pipe|$convert --lines|cat $line"; do
  IFS='|' read -r label command feed <<<"$what"
  : >"$dir/times.line"
  : >"$dir/peaks.line"
  for _ in $(seq "$runs"); do
    if [ -n "$feed" ]; then
      # shellcheck disable=SC2086
      read -r s k < <($feed | timed $command)
    else
      # shellcheck disable=SC2086
      read -r s k < <(timed $command)
    fi
    echo "$s" >>"$dir/times.line"
    echo "$k" >>"$dir/peaks.line"
  done
  printf '  %-42s %s s  %s KiB\n' "$label" "$(median <"$dir/times.line")" \
    "$(sort -g "$dir/peaks.line" | tail -1)"
done

# 100,000 RTTTL tunes of 8 to 47 notes, as collections hold them: names,
# settings in any order of lengths, octaves and tempos, sharps, dots, rests,
# and 1 in 1,000 refused (a note that is none).
tunes=$dir/tunes.txt
if [ ! -s "$tunes" ]; then
  awk 'BEGIN {
    srand(29)
    split("c c# d d# e f f# g g# a a# b p", note, " ")
    split("1 2 4 8 16 32", len, " ")
    for (t = 0; t < 100000; ++t) {
      line = "tune" t ":d=" len[2 + int(rand() * 4)] ",o=" (4 + int(rand() * 4)) ",b=" (60 + int(rand() * 180)) ":"
      k = 8 + int(rand() * 40)
      for (i = 0; i < k; ++i) {
        n = note[1 + int(rand() * 13)]
        line = line (i ? "," : "") (rand() < 0.5 ? len[1 + int(rand() * 6)] : "") n \
          (n != "p" && rand() < 0.5 ? 4 + int(rand() * 4) : "") (rand() < 0.1 ? "." : "")
      }
      if (t % 997 == 5) line = line ",zz"
      print line
    }
  }' >"$tunes"
fi
npm_modules=build/npm/node_modules
if [ ! -d "$npm_modules/rtttl-parse" ]; then
  mkdir -p build/npm
  cp tests/sound/rtttl/package.json tests/sound/rtttl/package-lock.json build/npm/
  (cd build/npm && npm ci --no-audit --no-fund --loglevel=error)
fi
echo "$(wc -l <"$tunes") RTTTL tunes, $(wc -c <"$tunes") bytes; rtttl-parse:" \
  "$(node tools/rtttl_parse_lines.js "$npm_modules" "$tunes") (median seconds, peak KiB):"
for what in "rtttl-parse (node), every line|node tools/rtttl_parse_lines.js $npm_modules $tunes" \
  "quavix-convert --jobs=1, to RTTTL|$convert --from=rtttl -f rtttl --lines --jobs=1 $tunes" \
  "quavix-convert, to RTTTL|$convert --from=rtttl -f rtttl --lines $tunes" \
  "quavix-convert --jobs=1, to the Sendo text|$convert --from=rtttl --lines --jobs=1 $tunes" \
  "quavix-convert, to the Sendo text|$convert --from=rtttl --lines $tunes" \
  "quavix-convert --jobs=1, to the keypad|$convert --from=rtttl -f alcatel --lines --jobs=1 $tunes" \
  "quavix-convert, to the keypad|$convert --from=rtttl -f alcatel --lines $tunes"; do
  IFS='|' read -r label command <<<"$what"
  : >"$dir/times.tunes"
  : >"$dir/peaks.tunes"
  for _ in $(seq "$runs"); do
    # Messages (a warning for most tunes) to /dev/null, as the output.
    # shellcheck disable=SC2086
    /usr/bin/time -o "$dir/time.txt" -f '%e %M' $command >/dev/null 2>&1 || true
    read -r s k < <(tail -1 "$dir/time.txt")
    echo "$s" >>"$dir/times.tunes"
    echo "$k" >>"$dir/peaks.tunes"
  done
  t=$(median <"$dir/times.tunes")
  [ -n "${parse_median:-}" ] || parse_median=$t
  printf '  %-42s %s s  %s KiB  rtttl-parse / this %.1f\n' "$label" "$t" \
    "$(sort -g "$dir/peaks.tunes" | tail -1)" "$(awk -v p="$parse_median" -v t="$t" 'BEGIN { print p / t }')"
done
