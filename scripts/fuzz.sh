#!/usr/bin/env bash
# Installs what is needed, builds the libFuzzer targets (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60) from its committed
# seeds, then prints one line per target. The seeds are copied to a work folder first, so
# the committed corpus only ever changes by hand. Exits 1 when any target found a crash, a
# leak, a slow input, a timeout or ran out of memory; the inputs are kept under the work
# folder's artifacts.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 300 container midi
#
# LV_FUZZ_BUILD (default build-fuzz) is the build folder, LV_FUZZ_WORK (default
# LV_FUZZ_BUILD/fuzz-work) the work folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${LV_FUZZ_BUILD:-$here/build-fuzz}
work=${LV_FUZZ_WORK:-$build/fuzz-work}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in "$here"/fuzz/fuzz_*.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n#fuzz_}")
  done
fi

bash "$here/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # -O1 keeps the runs fast and the stack traces readable; assertions stay on.
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" "${launcher[@]}" \
    -DLV_FUZZ=ON -DLV_BUILD_TESTS=OFF -DLV_BUILD_BENCH=OFF -DLV_BUILD_SAMPLE=OFF
fi
ninja -C "$build" "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

found=0
summary=()
for t in "${targets[@]}"; do
  dir=$work/$t
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp -r "$here/fuzz/corpus/$t/." "$dir/corpus/"
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$dir/artifacts/")
  if [ -f "$here/fuzz/dict/$t.dict" ]; then args+=(-dict="$here/fuzz/dict/$t.dict"); fi
  echo "== $t: $seconds s (log: $dir/log)"
  status=0
  (cd "$dir" && "$build/fuzz/fuzz_$t" "${args[@]}" corpus) >"$dir/log" 2>&1 || status=$?

  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n1)
  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -n1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  artifacts=$(find "$dir/artifacts" -type f | sort | tr '\n' ' ')
  artifacts=${artifacts% }
  line=$(printf '%-15s %10s runs  cov %5s  ft %6s  corpus %5s' "$t" "${runs:-?}" "${cov:-?}" \
    "${ft:-?}" "${corp:-?}")
  if [ -n "$artifacts" ] || [ "$status" -ne 0 ]; then
    found=1
    line+="  FOUND: ${artifacts:-exit status $status, see $dir/log}"
  else
    line+="  nothing found"
  fi
  summary+=("$line")
  echo "$line"
done

echo
echo "== summary ($seconds s per target)"
printf '%s\n' "${summary[@]}"
exit $found
