#!/usr/bin/env bash
# Builds the tests that run threads (the mixer and sound channels, the MIDI sequencer's
# timer and the MIDI file player, and the engine with its sound) under ThreadSanitizer in
# a folder of their own, and runs them. Any data race or lock-order fault fails the test
# that shows it, and the script exits 1.
#
#   scripts/tsan.sh [SUITE...]      e.g. scripts/tsan.sh audio
#
# SUITE names a test folder (audio, extras, title, story, script; all five by default).
# LV_TSAN_BUILD (default build-tsan) is the build folder. tests/tsan.supp holds the only
# reports left out: races inside system libraries, each explained there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${LV_TSAN_BUILD:-$here/build-tsan}
if [ $# -gt 0 ]; then suites=("$@"); else suites=(audio extras title story script); fi

bash "$here/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # -O1 keeps the instrumented runs fast enough and the stacks readable.
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" "${launcher[@]}" -DLV_TSAN=ON -DLV_BUILD_BENCH=OFF
fi
targets=()
regex=()
for s in "${suites[@]}"; do
  targets+=("test_$s")
  # The suites of that folder's tests, as ctest knows them.
  for f in "$here"/tests/"$s"/*_test.cpp; do
    mapfile -t -O "${#regex[@]}" regex < <(grep -ohE '^TEST(_F|_P)?\([A-Za-z0-9_]+' "$f" | sed -E 's/.*\(//')
  done
done
cmake --build "$build" -j"${LV_JOBS:-2}" --target "${targets[@]}"

# ThreadSanitizer's reports make the program exit with 66; the second-deadlock detector
# and the history size give whole stacks for races between long-lived threads.
export TSAN_OPTIONS="suppressions=$here/tests/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4"
pattern=$(printf '%s\n' "${regex[@]}" | sort -u | paste -sd'|')
cd "$build"
ctest --output-on-failure -j"${LV_JOBS:-2}" -R "^(|[A-Za-z]+/)(${pattern})[./]"
