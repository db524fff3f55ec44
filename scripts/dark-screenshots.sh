#!/usr/bin/env bash
# The design check and the synthesis window as a user of a dark desktop sees
# them: qt6ct's "darker" colour scheme and DejaVu Sans 10 (set as qt6ct
# sets them), a 1366×768 screen, the Russian locale; the one-cascade example
# (F4, Ctrl+A), then Ctrl+R or Ctrl+G. Writes
# docs/design-check-dejavu-dark-1366x768.png and
# docs/synthesis-dejavu-dark-1366x768.png. Needs scripts/install-dev-tools.sh.
# Usage: scripts/dark-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "${1:-$root/build}" && pwd)/bin/velmora
home=$(mktemp -d)
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb"; rm -rf "$home"' EXIT
mkdir -p "$home/.config/qt6ct"
cat > "$home/.config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
export DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORMTHEME=qt6ct LANG=ru_RU.UTF-8 \
  LC_ALL=ru_RU.UTF-8
sleep 2

# $1: the key that opens the window (with Ctrl), $2: the picture.
shot() {
  rm -f "$home/.config/Velmora/velmora.ini"
  "$program" &
  local app=$!
  local main
  main=$(xdotool search --sync --name "Расчёт параметрического")
  xdotool windowfocus --sync "$main" key F4
  sleep 1
  # The example's question, when the fields hold data.
  local question
  question=$(xdotool search --name "Внимание" || true)
  if [[ -n $question ]]; then xdotool windowfocus --sync "$question" key Return; sleep 1; fi
  xdotool windowfocus --sync "$main" key ctrl+a
  sleep 1
  xdotool key "ctrl+$1"
  sleep 5
  import -window root "$2"
  kill "$app"
  wait "$app" || true
}
shot r "$root/docs/design-check-dejavu-dark-1366x768.png"
shot g "$root/docs/synthesis-dejavu-dark-1366x768.png"
echo "docs/design-check-dejavu-dark-1366x768.png docs/synthesis-dejavu-dark-1366x768.png"
