#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it.
#   check_package.sh build    BUILD_DIR VERSION   cpack, then the files and the control fields
#   check_package.sh lintian  BUILD_DIR VERSION   lintian reports no error
#   check_package.sh install  BUILD_DIR VERSION   as root: install, start offscreen, open the help
#                                                 on a virtual screen, purge
# Exit code 77 means skipped (not root, no lintian, package already installed).
set -euo pipefail

mode=$1 build_dir=$2 version=$3
out_dir=$build_dir/package
deb=$out_dir/velmora_${version}_amd64.deb
SKIP=77

fail() { echo "FAIL: $*" >&2; exit 1; }

build_package() {
  rm -rf "$out_dir"
  mkdir -p "$out_dir"
  (cd "$build_dir" && "${CPACK:-cpack}" -G DEB -B "$out_dir" >"$out_dir/cpack.log" 2>&1) ||
    { cat "$out_dir/cpack.log" >&2; fail "cpack failed"; }
  [[ -f $deb ]] || { ls -l "$out_dir" >&2; fail "no $deb"; }
  echo "built $deb"
}

field() { dpkg-deb -f "$deb" "$1"; }

ICON_SIDES=(16 22 24 32 48 64 128 256)
HELP="/usr/share/velmora/Help for Velmora.chm"

check_contents() {
  local listing
  listing=$(dpkg-deb -c "$deb")
  local expected=(
    "./usr/bin/velmora -> ../libexec/velmora/velmora"
    "./usr/libexec/velmora/velmora"
    "./usr/libexec/velmora/libvelmora_plots.so"
    ".$HELP"
    "./usr/share/applications/velmora.desktop"
    "./usr/share/mime/packages/velmora.xml"
    "./usr/share/icons/hicolor/scalable/apps/velmora.svg"
    "./usr/share/doc/velmora/copyright"
    "./usr/share/doc/velmora/changelog.gz"
    "./usr/share/man/man1/velmora.1.gz"
    "./usr/share/man/ru/man1/velmora.1.gz"
  )
  local side
  for side in "${ICON_SIDES[@]}"; do expected+=("./usr/share/icons/hicolor/${side}x${side}/apps/velmora.png"); done
  for f in "${expected[@]}"; do
    grep -qF -- " $f" <<<"$listing" || { echo "$listing" >&2; fail "missing in package: $f"; }
  done
  # The page, when it was built before the package: every file of it.
  if [[ -n ${WEB_PAGE:-} && -f $WEB_PAGE/index.html ]]; then
    for f in "$WEB_PAGE"/*; do
      grep -qF -- " ./usr/share/velmora/web/$(basename "$f")" <<<"$listing" || fail "missing in package: the page's $(basename "$f")"
    done
  fi
  # The help is data: nothing but the program and its library in libexec.
  if grep -F ' ./usr/libexec/velmora/' <<<"$listing" | grep -vE '/velmora/(velmora|libvelmora_plots\.so)?$'; then
    fail "other files than the program and its library in /usr/libexec/velmora"
  fi
  # Everything lies under /usr and belongs to root.
  if grep -v ' \./usr/' <<<"$listing" | grep -vE ' \./$'; then fail "files outside /usr"; fi
  if grep -v ' root/root ' <<<"$listing"; then fail "files not owned by root"; fi

  [[ $(field Package) == velmora ]] || fail "Package: $(field Package)"
  [[ $(field Version) == "$version" ]] || fail "Version: $(field Version), expected $version"
  [[ $(field Architecture) == amd64 ]] || fail "Architecture: $(field Architecture)"
  [[ -n $(field Maintainer) ]] || fail "no Maintainer"
  [[ $(field Section) == electronics ]] || fail "Section: $(field Section)"
  [[ $(field Homepage) == http* ]] || fail "Homepage: $(field Homepage)"
  local depends
  depends=$(field Depends)
  [[ -n $depends ]] || fail "Depends is empty"
  # Package names alone, one a line, without version constraints.
  local names
  names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
  for lib in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 fonts-liberation; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
  done
  grep -qw ngspice <<<"$(field Recommends)" || fail "Recommends lacks ngspice: $(field Recommends)"

  # The packaged changelog names this version in its top entry.
  local top
  top=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/velmora/changelog.gz | gzip -dc | head -1)
  [[ $top == "velmora ($version) "* ]] || fail "changelog starts with: $top"
  # The description lists the features, each beginning with a " * " line.
  local features
  features=$(field Description | grep -cE '^ +\* ' || true)
  ((features >= 5)) || { field Description >&2; fail "the description lists $features features"; }

  # The files as installed: icons of their sizes, a valid software-centre
  # entry that launches the packaged desktop entry, man pages in both languages.
  local tree=$out_dir/tree
  rm -rf "$tree"
  dpkg-deb -x "$deb" "$tree"
  for side in "${ICON_SIDES[@]}"; do
    kind=$(file -b "$tree/usr/share/icons/hicolor/${side}x${side}/apps/velmora.png")
    [[ $kind == "PNG image data, $side x $side, 8-bit/color RGBA"* ]] || fail "icon ${side}x${side}: $kind"
  done
  check_metainfo "$tree"
  check_design_file_type "$tree"
  local page
  for page in man1/velmora.1.gz ru/man1/velmora.1.gz; do
    grep -qF -- '\-\-batch' <(gzip -dc "$tree/usr/share/man/$page") || fail "$page does not describe --batch"
  done

  # The executable is stripped of its debugging sections.
  local kind
  kind=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/libexec/velmora/velmora | file -b -)
  [[ $kind == *ELF*", stripped"* ]] || fail "the executable is not a stripped ELF file: $kind"
  echo "contents and control fields OK"
  dpkg-deb -I "$deb"
}

# The design files' type in an installed tree ROOT: the shared-mime-info
# package names *.velmora, and the desktop entry takes that type and a file.
check_design_file_type() {
  local root=$1 mime=$1/usr/share/mime/packages/velmora.xml desktop=$1/usr/share/applications/velmora.desktop
  grep -qF '<mime-type type="application/x-velmora">' "$mime" || fail "$mime does not define application/x-velmora"
  grep -qF '<glob pattern="*.velmora"/>' "$mime" || fail "$mime does not claim *.velmora"
  grep -qxF 'MimeType=application/x-velmora;' "$desktop" || fail "the desktop entry takes no design files"
  grep -qE '^Exec=velmora %f$' "$desktop" || fail "the desktop entry passes no file: $(grep ^Exec= "$desktop")"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop-file-validate"; fi
}

# The metainfo file of an installed tree ROOT passes the strict validation
# (no network: the screenshots' addresses are not fetched), names a desktop
# entry that is there and the installed command.
check_metainfo() {
  local root=$1 metainfo report
  metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -1)
  [[ -n $metainfo ]] || fail "no metainfo file under $root/usr/share/metainfo"
  report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$report" >&2; fail "metainfo is not valid"; }
  if grep -E '^[IWEP]: ' <<<"$report"; then fail "appstreamcli reports issues in $metainfo"; fi
  local desktop
  desktop=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [[ -f $root/usr/share/applications/$desktop ]] || fail "the metainfo launches $desktop, which is not installed"
  grep -q '<binary>velmora</binary>' "$metainfo" || fail "the metainfo does not provide the binary velmora"
  [[ -e $root/usr/bin/velmora || -L $root/usr/bin/velmora ]] || fail "no /usr/bin/velmora"
  echo "metainfo $(basename "$metainfo"): valid"
}

run_lintian() {
  command -v lintian >/dev/null || { echo "lintian is not installed: skipped"; exit $SKIP; }
  [[ -f $deb ]] || fail "no $deb: the package_build test builds it"
  local report
  # Lintian reports errors with E:, warnings with W:, and exits non-zero on errors.
  report=$(lintian --no-tag-display-limit --info "$deb" 2>&1) || { echo "$report" >&2; fail "lintian reports errors"; }
  echo "$report"
  if grep -q '^E: ' <<<"$report"; then fail "lintian reports errors"; fi
  # Built with dpkg-buildflags: no notes on missing hardening (lintian shows
  # these only when asked for by name).
  local hardening
  hardening=$(lintian --tags hardening-no-relro,hardening-no-bindnow,hardening-no-pie,hardening-no-fortify-functions \
                "$deb" 2>&1 | grep -E '^[EWIP]: ' || true)
  [[ -z $hardening ]] || { echo "$hardening" >&2; fail "lintian reports missing hardening"; }
  echo "lintian: no errors, no hardening notes"
}

# installed, config-files, not-installed, ...; empty when dpkg never heard of it.
dpkg_state() { dpkg-query -W -f='${db:Status-Status}' velmora 2>/dev/null || true; }

apt() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y -q "$@"
}

install_run_remove() {
  [[ $(id -u) == 0 ]] || { echo "not root: install check skipped"; exit $SKIP; }
  [[ -f $deb ]] || fail "no $deb: the package_build test builds it"
  # Several build trees on one machine share its one dpkg database: one
  # install-start-purge round at a time.
  local lock_dir=/run/lock
  [[ -d $lock_dir ]] || lock_dir=/tmp
  exec 9>"$lock_dir/velmora-package-test.lock"
  flock -w 240 9 || { echo "another package check holds the machine: install check skipped"; exit $SKIP; }
  if [[ -n $(dpkg_state) && $(dpkg_state) != not-installed ]]; then
    echo "velmora is already installed on this machine: install check skipped, nothing touched"
    exit $SKIP
  fi

  local files
  files=$(dpkg-deb -c "$deb" | grep -v '^d' | sed -E 's/^([^ ]+ +){5}\.//; s/ -> .*$//')

  # Whatever happens from here on, the package does not stay installed.
  trap 'apt purge velmora >/dev/null 2>&1 || dpkg --purge velmora >/dev/null 2>&1 || true' EXIT
  trap 'exit 1' INT TERM HUP

  # Recommends are not pulled in: the check stays on this machine.
  apt install --no-install-recommends "$deb" || fail "apt-get install failed"
  [[ $(dpkg_state) == installed ]] || fail "velmora is not installed after apt-get install"
  [[ $(readlink -f /usr/bin/velmora) == /usr/libexec/velmora/velmora ]] || fail "/usr/bin/velmora does not lead to the program"
  [[ -f $HELP ]] || fail "no $HELP"
  for side in "${ICON_SIDES[@]}"; do
    [[ -f /usr/share/icons/hicolor/${side}x${side}/apps/velmora.png ]] || fail "no ${side}x${side} icon installed"
  done
  check_metainfo /
  check_design_file_type /
  # Start the installed program from the PATH. A program that knows
  # VELMORA_QUIT_WHEN_SHOWN quits by itself once the main window is shown and
  # must exit with 0; an older one is taken as started when it is still
  # running after five seconds and has to be stopped.
  local rc=0 log
  log=$(mktemp)
  (cd / && env -i PATH=/usr/bin:/bin HOME=/tmp QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 VELMORA_QUIT_WHEN_SHOWN=1 \
      timeout 5 velmora) >"$log" 2>&1 || rc=$?
  cat "$log"; rm -f "$log"
  if grep -qa VELMORA_QUIT_WHEN_SHOWN /usr/libexec/velmora/velmora; then
    [[ $rc == 0 ]] || fail "velmora did not quit by itself with 0 (exit code $rc)"
  else
    [[ $rc == 124 ]] || fail "velmora ended within five seconds with exit code $rc"
  fi
  echo "velmora started (exit code $rc)"
  # Started with a design file, as a double click does.
  local design
  design=$(mktemp --suffix=.velmora)
  cp "$(dirname "$0")/../batch/one_cascade.json" "$design"
  rc=0
  (cd / && env -i PATH=/usr/bin:/bin HOME=/tmp QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 VELMORA_QUIT_WHEN_SHOWN=1 \
      timeout 10 velmora "$design") || rc=$?
  rm -f "$design"
  [[ $rc == 0 ]] || fail "velmora with a design file ended with exit code $rc"
  echo "velmora opened a design file"
  help_opens


  apt purge velmora || fail "apt-get purge failed"
  trap - EXIT
  [[ -z $(dpkg_state) || $(dpkg_state) == not-installed ]] || fail "velmora is $(dpkg_state) after purge"
  local left=0
  while IFS= read -r f; do
    if [[ -e $f || -L $f ]]; then echo "left behind: $f" >&2; left=1; fi
  done <<<"$files"
  [[ ! -e /usr/libexec/velmora && ! -e /usr/share/velmora && ! -e /usr/share/doc/velmora ]] || { echo "left behind: a velmora folder" >&2; left=1; }
  ((left == 0)) || fail "files remain after purge"
  echo "installed, started and purged cleanly"
}

# F1 in the installed program, on a virtual screen, opens the help window
# (titled by the help file) from /usr/share/velmora; without the file it
# would show a message box captioned "Velmora" instead.
help_opens() {
  local script title
  title=$(LC_ALL=C.UTF-8 grep -ao 'Velmora — справка' "$HELP" | head -1)
  [[ -n $title ]] || fail "the help file carries no title"
  script='
    velmora & pid=$!
    trap "kill $pid 2>/dev/null" EXIT
    main=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid | head -1) || { echo "no main window"; exit 1; }
    xdotool windowfocus --sync "$main" key F1
    timeout 20 xdotool search --sync --onlyvisible --name "$1" >/dev/null || { echo "no help window"; exit 1; }'
  (cd / && env -i PATH=/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 \
      xvfb-run -a -s "-screen 0 1366x768x24" bash -c "$script" help "$title") || fail "F1 did not open the help"
  echo "F1 opened the help from $HELP"
}

case $mode in
  build) build_package; check_contents ;;
  lintian) run_lintian ;;
  install) install_run_remove ;;
  *) fail "unknown mode $mode" ;;
esac
