#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; arguments go to the
# configuration (scripts/build.sh). Then the same sources again with Clang in
# build-clang/, warnings as errors, and its tests: the code stays standard
# C++ that both compilers take alike (sanitizer and fuzzing builds use Clang).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The benchmarks too, so that their code compiles with Clang as well. The
# package is GCC's build's to make and check.
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" -DCMAKE_CXX_COMPILER=clang++ \
      -DVELMORA_WARNINGS_AS_ERRORS=ON -DVELMORA_BUILD_BENCHMARKS=ON
cmake --build build-clang -j "$(nproc)"
ctest --test-dir build-clang --output-on-failure -j "$(nproc)" -LE package
