#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, then the core's
# tests again with the software extended type and cross-built for ARM64;
# arguments go to the configuration (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The core again with the software extended type, which processors without
# the x87 format compute with: its tests, the locale runs and the frozen
# digests must give the same bytes.
cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_UI=OFF -DVELMORA_SOFT_EXTENDED=ON "$@"
cmake --build build-soft -j "$(nproc)"
ctest --test-dir build-soft --output-on-failure -j "$(nproc)" -LE privileged


# And cross-built for ARM64, run under qemu.
scripts/test-arm64.sh
