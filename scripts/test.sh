#!/usr/bin/env bash
# Installs what is needed, builds under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$here/build-asan" -DLV_SANITIZE=ON -DLV_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$here/build-asan"
ctest --output-on-failure -j"$(nproc)"
# Kills inside the writes of saves, sys_.dat and the update conversion: nothing lost.
bash "$here/scripts/kill-saves.sh" 20 "$here/build-asan"
# Five minutes of virtual play in one run: no leak under LeakSanitizer.
bash "$here/scripts/soak.sh" 5 "$here/build-asan"
# The web build in headless Chromium (docs/web.md): its sample game comes from the tree
# just built, so the desktop's tools are not compiled twice.
LV_WEB_NATIVE=$here/build-asan bash "$here/scripts/test-web.sh"
