#!/usr/bin/env bash
# Start-up cost of the program against a bare Qt main window of the same size:
# the whole process, from exec to the main window mapped and painted, CPU
# time (user + system) and peak memory (maximum resident set). The runs of
# the two programs alternate, and the medians are compared. Reports only;
# never fails on the figures.
#
#   bench/startup.sh [BUILD_DIR]      (RUNS=15 by default)
#
# Uses $DISPLAY if set, otherwise runs itself under a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-15}

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

for exe in "$build/bin/velmora" "$build/bin/bare_window"; do
  [[ -x $exe ]] || { echo "missing $exe: build it first" >&2; exit 1; }
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run: prints "cpu_seconds max_rss_kib". GNU time gives the peak
# memory; the shell's own timing gives the CPU time to the millisecond (GNU
# time prints only hundredths), for the program and the small GNU time
# process around it alike, which is the same for both programs.
measure() {
  local TIMEFORMAT='%3U %3S'
  { time VELMORA_QUIT_WHEN_SHOWN=1 LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb \
      /usr/bin/time -v -o "$out/time" "$1" >/dev/null 2>/dev/null; } 2>"$out/cpu"
  awk -v cpu="$(cat "$out/cpu")" '/Maximum resident set size/ {split(cpu, c, " "); printf "%.3f %d\n", c[1] + c[2], $NF}' \
    "$out/time"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# A first run of each fills the file cache; it is not counted.
measure "$build/bin/bare_window" >/dev/null
measure "$build/bin/velmora" >/dev/null
for ((i = 0; i < runs; i++)); do
  measure "$build/bin/bare_window" >>"$out/bare"
  measure "$build/bin/velmora" >>"$out/velmora"
done

report() {
  local cpu_b cpu_v mem_b mem_v
  cpu_b=$(cut -d' ' -f1 "$out/bare" | median)
  cpu_v=$(cut -d' ' -f1 "$out/velmora" | median)
  mem_b=$(cut -d' ' -f2 "$out/bare" | median)
  mem_v=$(cut -d' ' -f2 "$out/velmora" | median)
  awk -v cb="$cpu_b" -v cv="$cpu_v" -v mb="$mem_b" -v mv="$mem_v" -v n="$runs" 'BEGIN {
    printf "start-up, median of %d runs     velmora   bare window   ratio\n", n
    printf "  CPU time (user + system), s   %7.3f   %11.3f   %5.2fx\n", cv, cb, (cb > 0 ? cv / cb : 0)
    printf "  peak memory (max RSS), MiB    %7.1f   %11.1f   %5.2fx\n", mv / 1024, mb / 1024, mv / mb
  }'
}
report
