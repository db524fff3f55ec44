#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package with CPack;
# prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
log=$(cd build && cpack -G DEB -B "$PWD/package")
deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log")
[[ -f $deb ]] || { echo "$log" >&2; echo "cpack made no package" >&2; exit 1; }
echo "$deb"
