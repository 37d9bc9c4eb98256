#!/usr/bin/env bash
# Makes an update package from a game folder: the runtime program, the scenario, the
# extra voice archive, the sound-effect archive and the update program, each at the path
# the installation keeps it (see docs/updater.md).
#
#   scripts/make-update-package.sh [--runtime FILE] [--updater FILE] GAME_DIR PACKAGE_DIR
#
# The runtime is GAME_DIR/LantrnVo when the folder holds one, else build/bin/LantrnVo;
# the update program is build/bin/updater. PACKAGE_DIR is made; files in it are replaced.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runtime=""
updater="$here/build/bin/updater"
while [ $# -gt 0 ]; do
  case "$1" in
    --runtime) runtime=${2:?--runtime needs a file}; shift 2 ;;
    --updater) updater=${2:?--updater needs a file}; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "make-update-package: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  echo "usage: make-update-package.sh [--runtime FILE] [--updater FILE] GAME_DIR PACKAGE_DIR" >&2
  exit 2
fi
game=$1
package=$2
if [ -z "$runtime" ]; then
  if [ -f "$game/LantrnVo" ]; then runtime="$game/LantrnVo"; else runtime="$here/build/bin/LantrnVo"; fi
fi

# Every file is checked before anything is written, so a package is whole or not made.
missing=0
for f in "$runtime" "$updater" "$game/system/text_data.wbc" "$game/voice/up_b.vbd" "$game/SE/SE_b.vbd"; do
  if [ ! -f "$f" ]; then
    echo "make-update-package: $f is missing" >&2
    missing=1
  fi
done
[ "$missing" = 0 ] || exit 1

mkdir -p "$package/system" "$package/voice" "$package/SE"
install -m 755 "$runtime" "$package/LantrnVo"
install -m 755 "$updater" "$package/updater"
install -m 644 "$game/system/text_data.wbc" "$package/system/text_data.wbc"
install -m 644 "$game/voice/up_b.vbd" "$package/voice/up_b.vbd"
install -m 644 "$game/SE/SE_b.vbd" "$package/SE/SE_b.vbd"
echo "update package in $package"
