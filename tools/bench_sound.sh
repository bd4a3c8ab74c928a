#!/usr/bin/env bash
# Sound benchmark of quavix-convert --wav: a generated melody of 3,000
# quarter notes at tempo 25 (317 MB of WAV), one of each of its 36 pitches
# in turn, written to a file beside the floor, writing as many zero bytes to
# the same file (head -c SIZE /dev/zero); then a melody of 1,500 notes of
# random pitches and lengths; then 600 whole notes going through 48 pitches
# for a player that keeps them (--phone=flipper-zero), more pitches of long
# notes than the writer keeps the samples of. Reports the medians of the
# times, their ratio, and the peak memory.
#
#   tools/bench_sound.sh [RUNS]     (default 5 runs of each command)
#
# QUAVIX_BENCH_CONVERT=PROGRAM times another quavix-convert (one built from
# an older commit, say) in place of the one the script builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh

runs=${1:-5}
quavix_bench_setup

# RTTTL at tempo 25: 3,000 quarter notes, 7 semitones apart in turn over
# RTTTL's octaves 4 to 6; and 1,500 notes and rests of random lengths.
awk 'BEGIN {
  split("c c# d d# e f f# g g# a a# b", name, " ")
  line = "quarters:d=4,o=5,b=25:"
  for (i = 0; i < 3000; ++i) {
    k = (i * 7) % 36
    line = line (i ? "," : "") name[1 + k % 12] (4 + int(k / 12))
  }
  print line
}' >"$dir/quarters.txt"
awk 'BEGIN {
  srand(5)
  split("c c# d d# e f f# g g# a a# b", name, " ")
  split("1 2 4 8 16 32", length_of, " ")
  line = "random:d=4,o=5,b=25:"
  for (i = 0; i < 1500; ++i) {
    note = rand() < 0.08 ? "p" : name[1 + int(rand() * 12)] (4 + int(rand() * 3))
    line = line (i ? "," : "") length_of[1 + int(rand() * 6)] note (rand() < 0.3 ? "." : "")
  }
  print line
}' >"$dir/random.txt"

awk 'BEGIN {
  split("c c# d d# e f f# g g# a a# b", name, " ")
  line = "wide:d=4,o=5,b=25:"
  for (i = 0; i < 600; ++i) {
    k = (i * 7) % 48
    line = line (i ? "," : "") "1" name[1 + k % 12] (4 + int(k / 12))
  }
  print line
}' >"$dir/wide.txt"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "Machine: $(nproc) processors, $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
out=$dir/sound.wav
for what in quarters random "wide --phone=flipper-zero"; do
  read -r melody options <<<"$what"
  : >"$dir/times.wav"
  : >"$dir/times.zeros"
  : >"$dir/peaks.wav"
  for _ in $(seq "$runs"); do
    # shellcheck disable=SC2086
    /usr/bin/time -f '%e %M' -o "$dir/time.txt" \
      "$convert" --from=rtttl $options --wav="$out" "$dir/$melody.txt" >/dev/null 2>"$dir/err.txt"
    read -r s k <"$dir/time.txt"
    echo "$s" >>"$dir/times.wav"
    echo "$k" >>"$dir/peaks.wav"
    size=$(stat -c %s "$out")
    start=$(date +%s%N)
    head -c "$size" /dev/zero >"$out"
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }' >>"$dir/times.zeros"
  done
  wav=$(median <"$dir/times.wav")
  zeros=$(median <"$dir/times.zeros")
  echo "$melody: $size bytes of WAV in $wav s, as many zero bytes in $zeros s:" \
    "$(awk -v w="$wav" -v z="$zeros" 'BEGIN { printf "%.2f", w / z }') times;" \
    "peak memory $(sort -g "$dir/peaks.wav" | tail -1) KiB"
done
rm -f "$out" "$dir/time.txt" "$dir/err.txt"
