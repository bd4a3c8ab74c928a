#!/usr/bin/env bash
# Builds Quavix and runs every test. Installs what is missing first.
# Its last line counts the tests: each of ctest's tests, of every preset, and
# each other check (a fuzzer's run, the package's test...) as one.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh

passed=0 failed=0 skipped=0 stage="installing what the tests need" counted=false
# Starts the stage named "$1".
section() {
  stage=$1
  echo "== $1"
}
# One check passed.
pass() { passed=$((passed + 1)); }
# Runs ctest with preset "$1" and adds its tests to the count (a skipped test
# is neither passed nor failed).
run_ctest() {
  local log=build/ctest-$1.log status=0 summary total failures skips
  mkdir -p build
  ctest --preset "$1" 2>&1 | tee "$log" || status=$?
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$' "$log" | tail -1) || true
  [ -n "$summary" ] || return 1
  total=${summary##* }
  failures=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  skips=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Skipped|Disabled)\)$' "$log") || true
  passed=$((passed + total - failures - skips))
  failed=$((failed + failures))
  skipped=$((skipped + skips))
  [ "$failures" -eq 0 ] || counted=true
  return "$status"
}
# The last line, on success and on failure alike: a stage that stops
# test.sh without a count of its own counts as one failed.
summary() {
  local status=$? line
  [ "$status" -eq 0 ] || $counted || failed=$((failed + 1))
  line="$passed passed, $failed failed"
  [ "$skipped" -eq 0 ] || line="$line, $skipped skipped"
  [ "$status" -eq 0 ] || line="$line (stopped in: $stage)"
  echo "$line"
}
trap summary EXIT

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

section "Linux build and tests"
cmake --preset ci
cmake --build --preset ci
run_ctest ci

section "The default CMake generator (Unix Makefiles), as a newcomer builds"
cmake -S . -B build/make -G "Unix Makefiles" -DQUAVIX_BENCHMARKS=OFF >build/make.log 2>&1 &&
  cmake --build build/make -j "$(nproc)" >>build/make.log 2>&1 || { tail -40 build/make.log; exit 1; }
echo "build/make: built"
pass

section "The Debian package: lintian, installed, used and removed"
tests/packaging/package_test.sh
pass

section "./run.sh, as its --help tells (with the linux preset's build above)"
tests/cli/run_sh_test.py
pass

section "The web page, built with Emscripten, in headless Chromium"
cmake --preset web
cmake --build --preset web
run_ctest web
echo "build/web/site: $(cat build/web/site/* | wc -c) bytes"
tests/web/run_web_test.sh
pass

section "Windows build and tests under Wine"
# The Linux program built above is the reference for the files the Windows one writes.
cmake --preset windows -DQUAVIX_LINUX_CONVERT="$PWD/build/ci/cli/quavix-convert"
cmake --build --preset windows
run_ctest windows
quavix_size=$(stat -c %s build/windows/ui/quavix.exe)
convert_size=$(stat -c %s build/windows/cli/quavix-convert.exe)
echo "quavix.exe: $quavix_size bytes, quavix-convert.exe: $convert_size bytes"
[ "$quavix_size" -lt 65536 ] || { echo "quavix.exe has reached 64 KiB"; exit 1; }
[ "$convert_size" -lt 1048576 ] || { echo "quavix-convert.exe has reached 1 MiB"; exit 1; }
pass

section "libquavix as a Windows DLL (-DQUAVIX_SHARED_LIBRARY=ON), its test under Wine"
# A build folder of its own, with the windows preset's toolchain; only the
# library and its test.
cmake --preset windows -B build/windows-dll -DQUAVIX_SHARED_LIBRARY=ON
cmake --build build/windows-dll --target library_test
ctest --test-dir build/windows-dll -R '^library_test$' --output-on-failure
# The test program takes the library from quavix.dll, which exports the
# functions of quavix.h and nothing else.
test_imports=$(i686-w64-mingw32-objdump -p build/windows-dll/lib/library_test.exe)
grep -q 'DLL Name: quavix.dll' <<<"$test_imports" ||
  { echo "library_test.exe does not use quavix.dll"; exit 1; }
dll_exports=$(i686-w64-mingw32-objdump -p build/windows-dll/lib/quavix.dll |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p')
header_functions=$(grep '^QUAVIX_API' lib/quavix.h | grep -oE 'quavix_[a-z_]+\(' | tr -d '(' | sort)
[ "$dll_exports" = "$header_functions" ] ||
  { echo "quavix.dll exports: $dll_exports"; echo "quavix.h declares: $header_functions"; exit 1; }
echo "quavix.dll: $(stat -c %s build/windows-dll/lib/quavix.dll) bytes, $(wc -l <<<"$dll_exports") functions"
pass

section "The Windows download, unpacked and used in a fresh Wine prefix"
packaging/windows/zip_test.sh build/windows
pass

section "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize
cmake --build --preset sanitize
run_ctest sanitize

section "Fuzzing the converter"
# Each fuzzer's run counts as one test.
cmake --preset fuzz
cmake --build --preset fuzz
build/fuzz/converter/melody_fuzzer -runs=200000 -max_len=600 -seed=1 >build/fuzz/fuzz.log 2>&1 ||
  { tail -40 build/fuzz/fuzz.log; exit 1; }
tail -1 build/fuzz/fuzz.log
pass
# The batch conversion against ConvertMelody, on inputs of several lines.
build/fuzz/converter/batch_fuzzer -runs=20000 -max_len=2000 -len_control=0 -seed=1 >build/fuzz/batch_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/batch_fuzz.log; exit 1; }
tail -1 build/fuzz/batch_fuzz.log
pass
# A large file converted in chunks against the conversion of it whole.
build/fuzz/cli/chunks_fuzzer -runs=60000 -max_len=2000 -seed=1 >build/fuzz/chunks_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/chunks_fuzz.log; exit 1; }
tail -1 build/fuzz/chunks_fuzz.log
pass
# The keypad check against what the converter drops, skips and cuts.
build/fuzz/notation/keypad_check_fuzzer -runs=100000 -max_len=400 -seed=1 >build/fuzz/keypad_check_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/keypad_check_fuzz.log; exit 1; }
tail -1 build/fuzz/keypad_check_fuzz.log
pass

section "Fuzzing the readers of the notations"
rm -rf build/fuzz/nokia_corpus && cp -r notation/testing/corpus/nokia build/fuzz/nokia_corpus
build/fuzz/notation/nokia_fuzzer -runs=100000 -max_len=600 -seed=1 -dict=notation/nokia_fuzzer.dict \
  build/fuzz/nokia_corpus >build/fuzz/nokia_fuzz.log 2>&1 || { tail -40 build/fuzz/nokia_fuzz.log; exit 1; }
tail -1 build/fuzz/nokia_fuzz.log
pass
# The MIDI reader and the melody taken out of what it reads, from files that mido writes.
rm -rf build/fuzz/midi_corpus && mkdir -p build/fuzz/midi_corpus
/usr/bin/python3 tests/sound/midi_in.py write build/fuzz/midi_corpus
build/fuzz/notation/midi_reader_fuzzer -runs=200000 -max_len=4000 -seed=1 -dict=notation/midi_reader_fuzzer.dict \
  build/fuzz/midi_corpus >build/fuzz/midi_fuzz.log 2>&1 || { tail -40 build/fuzz/midi_fuzz.log; exit 1; }
tail -1 build/fuzz/midi_fuzz.log
pass
# The iMelody, ringing tone and Flipper Zero readers, from the files of notation/testing/corpus.
for reader in imelody ott flipper; do
  rm -rf "build/fuzz/${reader}_corpus"
  cp -r "notation/testing/corpus/$reader" "build/fuzz/${reader}_corpus"
  "build/fuzz/notation/${reader}_fuzzer" -runs=200000 -max_len=4096 -seed=1 "build/fuzz/${reader}_corpus" \
    >"build/fuzz/${reader}_fuzz.log" 2>&1 || { tail -40 "build/fuzz/${reader}_fuzz.log"; exit 1; }
  tail -1 "build/fuzz/${reader}_fuzz.log"
  pass
done
# The Sendo and RTTTL readers, and their writers on what they read, from the
# RTTTL dialects of notation/testing/corpus.
rm -rf build/fuzz/reader_corpus && cp -r notation/testing/corpus/rtttl build/fuzz/reader_corpus
build/fuzz/notation/reader_fuzzer -runs=200000 -max_len=2000 -seed=1 -dict=notation/reader_fuzzer.dict \
  build/fuzz/reader_corpus >build/fuzz/reader_fuzz.log 2>&1 || { tail -40 build/fuzz/reader_fuzz.log; exit 1; }
tail -1 build/fuzz/reader_fuzz.log
pass
# The library's C API, with any bytes and options.
build/fuzz/lib/library_fuzzer -runs=100000 -max_len=2000 -seed=1 >build/fuzz/library_fuzz.log 2>&1 ||
  { tail -40 build/fuzz/library_fuzz.log; exit 1; }
tail -1 build/fuzz/library_fuzz.log
pass

