#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
PKGS=(
  build-essential cmake ninja-build pkg-config git clang-format
  zlib1g-dev libbz2-dev libogg-dev libvorbis-dev libpng-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  # the Latin faces a translated game's texts are drawn with (and its golden frame)
  fonts-dejavu-core
  libsdl2-dev libimgui-dev libinih-dev libtomlplusplus-dev
  libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpixman-1-dev
  # the saves' device flushes, made off the game's tick by the kernel
  liburing-dev
  vorbis-tools xvfb xauth
  # scripts/measure-runtime.sh opens a dialog with its keys
  xdotool
  # the translation kit's tests check the PO files with msgfmt
  gettext
  # the install test and the package: desktop entry check, manual pages, icon sizes,
  # dpkg-shlibdeps; scripts/render-icons.sh
  desktop-file-utils man-db groff-base file dpkg-dev librsvg2-bin
  # the package's checks: lintian, and appstreamcli for the AppStream metadata
  lintian appstream
  # scripts/fuzz.sh: clang and its libFuzzer
  clang libclang-rt-dev
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
