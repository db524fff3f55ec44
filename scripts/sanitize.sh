#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs the suite there;
# any report ends its test. Arguments go to ctest (e.g. -R design_check).
# The distribution's hardening flags stay off: fortified functions and ASan
# do not mix.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELMORA_DPKG_BUILDFLAGS=OFF \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-sanitize -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Qt's and fontconfig's allocations at exit would drown a leak report of the
# window tests; the Qt-free programs can be run with detect_leaks=1 by hand.
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -LE package "$@"
