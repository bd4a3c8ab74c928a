#!/usr/bin/env bash
# Builds Quavix and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh

# Everything the tests need, in one go: the sanitizer and fuzzing builds
# (clang), the window's session on a virtual screen, the Windows build and
# Wine, and the independent readers of the RTTTL, WAV and MIDI files
# (rtttl-parse from npm; Debian's python3 with mido, and its wave module),
# the independent reader and writer of the other phones' notations (gammu),
# the web page's build, its browser and axe-core (from npm).
quavix_install $QUAVIX_BUILD_PACKAGES clang libclang-rt-14-dev $QUAVIX_SESSION_PACKAGES \
  $QUAVIX_PACKAGE_PACKAGES $QUAVIX_WINDOWS_PACKAGES python3 python3-mido $QUAVIX_CHECK_PACKAGES \
  $QUAVIX_WEB_PACKAGES $QUAVIX_BROWSER_PACKAGES $QUAVIX_PYTHON_PACKAGES
command -v node >/dev/null && command -v npm >/dev/null || quavix_install nodejs npm
mkdir -p build/npm build/npm-web
cp tests/sound/rtttl/package.json tests/sound/rtttl/package-lock.json build/npm/
(cd build/npm && npm ci --no-audit --no-fund --loglevel=error)
# axe-core, which checks the web page's accessibility.
cp tests/web/package.json tests/web/package-lock.json build/npm-web/
(cd build/npm-web && npm ci --no-audit --no-fund --loglevel=error)

echo "== Linux build and tests"
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

echo "== The default CMake generator (Unix Makefiles), as a newcomer builds"
cmake -S . -B build/make -G "Unix Makefiles" -DQUAVIX_BENCHMARKS=OFF >build/make.log 2>&1 &&
  cmake --build build/make -j "$(nproc)" >>build/make.log 2>&1 || { tail -40 build/make.log; exit 1; }
echo "build/make: built"

echo "== The Debian package: lintian, installed, used and removed"
tests/packaging/package_test.sh

echo "== The web page, built with Emscripten, in headless Chromium"
cmake --preset web
cmake --build --preset web
ctest --preset web
echo "build/web/site: $(cat build/web/site/* | wc -c) octets"
tests/web/run_web_test.sh

echo "== Windows build and tests under Wine"
# The Linux program built above is the reference for the files the Windows one writes.
cmake --preset windows -DQUAVIX_LINUX_CONVERT="$PWD/build/ci/cli/quavix-convert"
cmake --build --preset windows
ctest --preset windows
quavix_size=$(stat -c %s build/windows/ui/quavix.exe)
convert_size=$(stat -c %s build/windows/cli/quavix-convert.exe)
echo "quavix.exe : $quavix_size octets, quavix-convert.exe : $convert_size octets"
[ "$quavix_size" -lt 65536 ] || { echo "quavix.exe atteint 64 Kio"; exit 1; }
[ "$convert_size" -lt 1048576 ] || { echo "quavix-convert.exe atteint 1 Mio"; exit 1; }

echo "== The Windows download, unpacked and used in a fresh Wine prefix"
packaging/windows/zip_test.sh build/windows

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

echo "== Fuzzing the converter"
cmake --preset fuzz
cmake --build --preset fuzz
build/fuzz/converter/melody_fuzzer -runs=200000 -max_len=600 -seed=1 >build/fuzz/fuzz.log 2>&1 ||
  { tail -40 build/fuzz/fuzz.log; exit 1; }
tail -1 build/fuzz/fuzz.log
# The batch conversion against ConvertMelody, on inputs of several lines.
build/fuzz/converter/batch_fuzzer -runs=20000 -max_len=2000 -len_control=0 -seed=1 >build/fuzz/batch_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/batch_fuzz.log; exit 1; }
tail -1 build/fuzz/batch_fuzz.log
# A large file converted in chunks against the conversion of it whole.
build/fuzz/cli/chunks_fuzzer -runs=60000 -max_len=2000 -seed=1 >build/fuzz/chunks_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/chunks_fuzz.log; exit 1; }
tail -1 build/fuzz/chunks_fuzz.log
# The keypad check against what the converter drops, skips and cuts.
build/fuzz/notation/keypad_check_fuzzer -runs=100000 -max_len=400 -seed=1 >build/fuzz/keypad_check_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/keypad_check_fuzz.log; exit 1; }
tail -1 build/fuzz/keypad_check_fuzz.log

echo "== Fuzzing the readers of the notations"
rm -rf build/fuzz/nokia_corpus && cp -r notation/testing/corpus/nokia build/fuzz/nokia_corpus
build/fuzz/notation/nokia_fuzzer -runs=100000 -max_len=600 -seed=1 -dict=notation/nokia_fuzzer.dict \
  build/fuzz/nokia_corpus >build/fuzz/nokia_fuzz.log 2>&1 || { tail -40 build/fuzz/nokia_fuzz.log; exit 1; }
tail -1 build/fuzz/nokia_fuzz.log
# The MIDI reader and the melody taken out of what it reads, from files that mido writes.
rm -rf build/fuzz/midi_corpus && mkdir -p build/fuzz/midi_corpus
/usr/bin/python3 tests/sound/midi_in.py write build/fuzz/midi_corpus
build/fuzz/notation/midi_reader_fuzzer -runs=200000 -max_len=4000 -seed=1 -dict=notation/midi_reader_fuzzer.dict \
  build/fuzz/midi_corpus >build/fuzz/midi_fuzz.log 2>&1 || { tail -40 build/fuzz/midi_fuzz.log; exit 1; }
tail -1 build/fuzz/midi_fuzz.log
# The iMelody, ringing tone and Flipper Zero readers, from the files of notation/testing/corpus.
for reader in imelody ott flipper; do
  rm -rf "build/fuzz/${reader}_corpus"
  cp -r "notation/testing/corpus/$reader" "build/fuzz/${reader}_corpus"
  "build/fuzz/notation/${reader}_fuzzer" -runs=200000 -max_len=4096 -seed=1 "build/fuzz/${reader}_corpus" \
    >"build/fuzz/${reader}_fuzz.log" 2>&1 || { tail -40 "build/fuzz/${reader}_fuzz.log"; exit 1; }
  tail -1 "build/fuzz/${reader}_fuzz.log"
done
# The Sendo and RTTTL readers, and their writers on what they read, from the
# RTTTL dialects of notation/testing/corpus.
rm -rf build/fuzz/reader_corpus && cp -r notation/testing/corpus/rtttl build/fuzz/reader_corpus
build/fuzz/notation/reader_fuzzer -runs=200000 -max_len=2000 -seed=1 -dict=notation/reader_fuzzer.dict \
  build/fuzz/reader_corpus >build/fuzz/reader_fuzz.log 2>&1 || { tail -40 build/fuzz/reader_fuzz.log; exit 1; }
tail -1 build/fuzz/reader_fuzz.log
# The library's C API, with any bytes and options.
build/fuzz/lib/library_fuzzer -runs=100000 -max_len=2000 -seed=1 >build/fuzz/library_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/library_fuzz.log; exit 1; }
tail -1 build/fuzz/library_fuzz.log

echo "Tous les tests sont passés."
