#!/usr/bin/env bash
# Builds the page: the core compiled to WebAssembly by Debian's emscripten,
# with the software extended type (long double is not the x87 format there),
# and the page's files beside it. The result opens from the disk as it is:
#   scripts/build-web.sh [BUILD_DIR]      (default build-web)
#   then open BUILD_DIR/page/index.html in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
# Debian's emscripten runs its optimizer under Node with Debian's modules.
export NODE_PATH=/usr/share/nodejs
# The core's arithmetic faults are exceptions it catches, so catching is on;
# what emscripten's libraries lack comes before every source; the
# distribution's hardening flags are the build machine's, not the browser's.
# The JSON library's headers come from the build machine.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=OFF -DVELMORA_DPKG_BUILDFLAGS=OFF -DVELMORA_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_CXX_FLAGS="-fexceptions -include $PWD/web/compat/emscripten_libraries.h" -DCMAKE_EXE_LINKER_FLAGS=-fexceptions \
  -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH
grep -q '^VELMORA_SOFT_EXTENDED:BOOL=ON' "$build/CMakeCache.txt" || { echo "the software extended type was not chosen"; exit 1; }
cmake --build "$build" -j "$(nproc)"
echo "The page: $build/page/index.html"
