#!/usr/bin/env bash
# Configures and builds the program and the tests into build/; arguments go
# to the configuration (-DNAME=VALUE).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j "$(nproc)"
