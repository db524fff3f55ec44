#!/usr/bin/env bash
# Start-up cost in executed instructions, the repeatable counterpart of
# startup.sh: callgrind counts every instruction of the process (loader,
# libraries' relocations, the program's own code, the first paint and the
# exit) for the program and for the bare Qt main window, and prints the
# ratio. Unlike CPU time it does not depend on the machine's load. Reports
# only; never fails on the figures.
#
#   bench/startup_instructions.sh [BUILD_DIR]
#
# Uses $DISPLAY if set, otherwise runs itself under a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions of the started process itself (a helper it may fork is
# counted in a file of its own and left out).
count() {
  VELMORA_QUIT_WHEN_SHOWN=1 LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb \
    valgrind --tool=callgrind --callgrind-out-file="$out/$2.%p" "$1" >/dev/null 2>"$out/$2.log"
  local pid
  pid=$(sed -n '1s/^==\([0-9]*\)==.*/\1/p' "$out/$2.log")  # the first line is the parent's
  sed -n "s/^==$pid== I *refs: *//p" "$out/$2.log" | tr -d ,
}

v=$(count "$build/bin/velmora" velmora)
b=$(count "$build/bin/bare_window" bare)
awk -v v="$v" -v b="$b" 'BEGIN {
  printf "start-up, instructions (callgrind)   velmora   bare window   ratio\n"
  printf "  whole process to first paint     %7.1fM   %10.1fM   %5.2fx\n", v / 1e6, b / 1e6, v / b
}'
