#!/usr/bin/env bash
# Installs what is needed, makes a release build of what is installed (no tests, no
# benchmarks) and the Debian package from it, and checks the package (lintian, the
# AppStream metadata, its files: tests/package/check_package.sh):
#
#   scripts/package.sh [BUILD_DIR]      (default build-release)
#
# The package lands in BUILD_DIR as lantrnvo_VERSION_ARCH.deb; install it with
#   sudo apt install ./build-release/lantrnvo_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-release}
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_TESTS=OFF \
  -DLV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/lantrnvo_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/lantrnvo_*.deb)
bash "$here/tests/package/check_package.sh" "$deb"
echo "$deb"
