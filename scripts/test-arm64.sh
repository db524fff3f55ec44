#!/usr/bin/env bash
# Cross-builds the core and its unit, locale and frozen-result tests for
# ARM64 (no Qt) and runs them under qemu-aarch64: the same digits on a
# processor without the x87 format, computed by the software extended type.
#
#   scripts/test-arm64.sh [BUILD_DIR]   (default build-arm64)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-arm64}
# The distribution's hardening flags are the build machine's (some are x86
# only); the cross build goes without them.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DVELMORA_BUILD_UI=OFF -DVELMORA_DPKG_BUILDFLAGS=OFF -DVELMORA_WARNINGS_AS_ERRORS=ON
grep -q '^VELMORA_SOFT_EXTENDED:BOOL=ON' "$build/CMakeCache.txt" || { echo "the software extended type was not chosen"; exit 1; }
cmake --build "$build" -j "$(nproc)"

# Each test program runs whole under the emulator (starting it once per
# case would take ten minutes), in each locale as ctest runs it natively.
# The cross toolchain's C library has no character set modules, so iconv
# cannot convert to Windows-1251 here: the cases that write or read such
# bytes are left out (they run natively in both other builds).
qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
no_cp1251='-ReportTest.Windows1251Bytes:ReportTest.BrokenSequencesKeepTheTextAfterThem'
no_cp1251+=':ReportTest.LongLinesAreConvertedWhole:Locales/LocaleTableTest.WorkedExamplesGiveTheSameTextsAndReportBytes/*'
no_cp1251+=':Files/ForeignFileTest.ReadsAndWritesBack/Windows1251:Files/ForeignFileTest.ReadsAndWritesBack/SpreadsheetSemicolons'
for loc in ru_RU.UTF-8 en_US.UTF-8 de_DE.UTF-8 C; do
  echo "== velmora_locale_tests under $loc"
  LC_ALL=$loc VELMORA_TEST_LOCALE=$loc "${qemu[@]}" "$build/bin/velmora_locale_tests" --gtest_brief=1 \
    --gtest_filter="$no_cp1251"
done
# The emulator, not the program, answers a failed start of a missing
# ngspice, so that case is left out too. So are the two proofs on random
# designs in ngspice (the random designs' simulations and the synthesis
# proof, hundreds of designs per circuit, whose refusals are confirmed over
# every pair of standard values): emulated, together they ran past ten
# minutes on a 2-core machine, while the netlists and answers they read are
# the examples' kind, which the locale runs above simulate here; they run
# natively in the other three builds. What is left takes about half a
# minute under the emulator.
echo "== velmora_unit_tests"
LC_ALL=ru_RU.UTF-8 VELMORA_TEST_LOCALE=ru_RU.UTF-8 "${qemu[@]}" "$build/bin/velmora_unit_tests" --gtest_brief=1 \
  --gtest_filter="$no_cp1251:SpiceRunnerStart.MissingProgramIsNamed:Spice/RandomDesigns.*:Synthesis/SynthesisProof.*"
ctest --test-dir "$build" --output-on-failure -R names_are_stable
