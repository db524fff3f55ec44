#!/usr/bin/env bash
# Installs, from Debian's packages, the tools for looking at the program as a
# user does: a virtual screen, key presses and screenshots, and qt6ct, the
# settings tool through which a desktop gives Qt programs its colour scheme
# (the dark-theme screenshot). Not needed to build or test. Run as root.
set -euo pipefail
packages=(xvfb xauth xdotool imagemagick qt6ct)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
