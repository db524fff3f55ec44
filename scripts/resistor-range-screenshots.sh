#!/usr/bin/env bash
# The window "Резистор к питанию и стабилитрону" as a user sees it: a
# 1366×768 screen, the Russian locale, each circuit's example (Ctrl+Shift+G
# before any calculation opens on the one-cascade example; the circuit box
# picks the others). Writes docs/resistor-range-{one-cascade,two-cascade,tube}.png
# and the help's picture. Needs Xvfb, xdotool and ImageMagick's import.
# Usage: scripts/resistor-range-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "${1:-$root/build}" && pwd)/bin/velmora
home=$(mktemp -d)
display=:78
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb"; rm -rf "$home"' EXIT
export DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/.config LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
sleep 2

"$program" &
app=$!
main=$(xdotool search --sync --name "Расчёт параметрического")
xdotool windowfocus --sync "$main" key ctrl+shift+g
window=$(xdotool search --sync --name "Резистор к питанию")
sleep 3
import -window "$window" "$root/docs/resistor-range-one-cascade.png"
cp "$root/docs/resistor-range-one-cascade.png" "$root/help/images/resistor-range.png"
# The circuit box, its list opened by a click (the window sits at the
# screen's corner: Xvfb has no window manager): Down picks the next circuit.
for name in two-cascade tube; do
  xdotool windowfocus --sync "$window"
  xdotool mousemove 190 46 click 1
  sleep 1
  xdotool key Down Return
  sleep 5
  import -window "$window" "$root/docs/resistor-range-$name.png"
done
kill "$app"
wait "$app" || true
echo "docs/resistor-range-one-cascade.png docs/resistor-range-two-cascade.png docs/resistor-range-tube.png"
