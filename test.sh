#!/usr/bin/env bash
# Builds Quavix and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh

quavix_install $QUAVIX_BUILD_PACKAGES clang libclang-rt-14-dev

# The Linux window's session test (part of ctest) runs on a virtual screen.
quavix_install $QUAVIX_SESSION_PACKAGES

echo "== Linux build and tests"
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

echo "== Windows build and tests under Wine"
quavix_install $QUAVIX_WINDOWS_PACKAGES
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
echo "quavix.exe: $(stat -c %s build/windows/ui/quavix.exe) octets"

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

echo "Tous les tests sont passés."
