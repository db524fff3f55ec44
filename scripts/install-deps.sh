#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine lacks. Run as root.
set -euo pipefail

packages=(
  cmake g++ clang make pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libgtest-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth time
  fp-utils libchm-dev
  ngspice
  fonts-liberation fonts-dejavu-core
  poppler-utils
  dpkg-dev file lintian appstream xdotool
  libstemmer-dev
  locales
  libmpfr-dev
  g++-aarch64-linux-gnu qemu-user
  emscripten nodejs node-ws chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run under the locales of the program's users (Russian) and under
# locales with the other decimal separator; generate those that are missing.
wanted_locales=(ru_RU.UTF-8 en_US.UTF-8 de_DE.UTF-8)
missing_locales=()
for l in "${wanted_locales[@]}"; do
  locale -a 2>/dev/null | grep -qx "${l%%.*}.utf8" || missing_locales+=("$l")
done
if ((${#missing_locales[@]})); then
  echo "Generating locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    sed -i "s/^# *${l} UTF-8\$/${l} UTF-8/" /etc/locale.gen
    grep -qx "${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" >> /etc/locale.gen
  done
  locale-gen
fi
