#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; arguments go to the
# configuration (scripts/build.sh). Then the same sources again with Clang in
# build-clang/, warnings as errors, and its tests: the code stays standard
# C++ that both compilers take alike (sanitizer and fuzzing builds use Clang).
# Then the core's tests again with the software extended type, the core
# cross-built for ARM64 under the emulator, and the page in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The page first, so that the package made and checked below carries it.
scripts/build-web.sh build-web
scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The benchmarks too, so that their code compiles with Clang as well. The
# package is GCC's build's to make and check.
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" -DCMAKE_CXX_COMPILER=clang++ \
      -DVELMORA_WARNINGS_AS_ERRORS=ON -DVELMORA_BUILD_BENCHMARKS=ON
cmake --build build-clang -j "$(nproc)"
ctest --test-dir build-clang --output-on-failure -j "$(nproc)" -LE package

# The core again with the software extended type, which processors without
# the x87 format compute with: its tests, the locale runs and the frozen
# digests must give the same bytes.
cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_UI=OFF -DVELMORA_SOFT_EXTENDED=ON "$@"
cmake --build build-soft -j "$(nproc)"
ctest --test-dir build-soft --output-on-failure -j "$(nproc)" -LE privileged

# The core cross-built for ARM64 under qemu-aarch64 (scripts/test-arm64.sh)
# runs on its own: built cold beside everything above it would take this
# command past its time on two cores.

# The page in headless Chromium against the desktop program's digits.
NODE_PATH=/usr/share/nodejs node web/test/browser_test.js build-web/page build/bin/velmora
