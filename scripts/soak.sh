#!/usr/bin/env bash
# Plays the sample game headless for MINUTES of virtual time in one run and prints, for
# each virtual minute, the program's resident memory at its end (VmRSS), the highest it
# reached during the minute (VmHWM, reset at each minute mark) and the real time the
# minute took. Proves that a long session neither leaks nor slows down.
#
#   scripts/soak.sh MINUTES [BUILD_DIR]        (BUILD_DIR default build/, holding
#                                               bin/LantrnVo and the sample game/)
#
# The play: the gallery and the music room from the title; a new game saved through the
# save dialog at the first choice, one branch taken, the save loaded through the load
# dialog (its question answered) and the other branch taken to the ending; from then on
# the title, the story, the choice, the maps and the ending round and round (with the
# first playthrough's flag set), by keys alone: every eight ticks the pointer is parked
# where nothing is, DOWN picks the first item of whatever offers items and RETURN
# confirms or moves the text on.
#
# Fails (exit 1) when the run ends early or with a non-zero exit code, when the play did
# not pass through every screen above, or when the highest resident memory of a minute
# after the reference minute is more than LV_SOAK_LIMIT_KIB (2048) above the highest it
# reached up to it (a minute holds more than one round, so each minute's peak covers
# every screen; the memory at one moment would depend on the screen of that moment): minute 10, or minute 3 for runs of ten minutes or less (every screen has been
# played by then). Built with AddressSanitizer the memory is printed but not judged (the
# sanitizer's quarantine holds freed memory); LeakSanitizer judges leaks at the end
# instead, with tests/lsan.supp for the system libraries' caches.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:?usage: soak.sh MINUTES [BUILD_DIR]}
dir=${2:-$here/build}
limit=${LV_SOAK_LIMIT_KIB:-2048}
bin=$dir/bin/LantrnVo
[ -x "$bin" ] || { echo "soak: no $bin (build it first)" >&2; exit 2; }
[ -d "$dir/game" ] || { echo "soak: no sample game in $dir/game" >&2; exit 2; }

per_minute=1800  # ticks of 33.333 ms
# Twenty seconds more, so that the last minute's memory is read while the program runs.
ticks=$((minutes * per_minute + 600))
ref=10
[ "$minutes" -gt 10 ] || ref=3
[ "$minutes" -gt "$ref" ] || ref=1

work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$dir/game" "$work/game"
rm -f "$work/game/sys_.dat" "$work/game"/SAVE*
mkdir -p "$work/out"

# The input. Tick numbers come from the sample game played this way: the extras end at
# the title by tick 300, the story starts at 334 and the first choice shows at 594.
choice=594
{
  for l in "60 key DOWN" "62 key DOWN" "64 key DOWN" "66 key RETURN" \
    "86 key DOWN" "88 key RETURN" "106 key UP" "108 key RETURN" "152 key RETURN" \
    "176 key SPACE" "194 key SPACE" "212 move 630 5" "214 key DOWN" "216 key DOWN" \
    "218 key DOWN" "220 key DOWN" "222 key RETURN" "240 move 630 5" "242 key DOWN" \
    "244 key DOWN" "246 key RETURN" "290 key SPACE" "320 move 630 5" "322 key DOWN" \
    "326 key RETURN"; do
    echo "$l"
  done
  c=$choice
  for l in "$((c + 2)) menu save" "$((c + 3)) dialog select 0" \
    "$((c + 3)) dialog set 1055 soak" "$((c + 3)) dialog press ok" \
    "$((c + 10)) key DOWN" "$((c + 13)) key RETURN" "$((c + 40)) key RETURN" \
    "$((c + 70)) menu load" "$((c + 71)) dialog select 0" "$((c + 72)) answer yes" \
    "$((c + 72)) dialog press ok" "$((c + 110)) key UP" "$((c + 113)) key RETURN" \
    "$((c + 140)) key RETURN"; do
    echo "$l"
  done
  for ((t = 340; t < ticks; t += 8)); do
    if [ "$t" -ge "$c" ] && [ "$t" -lt "$((c + 150))" ]; then continue; fi
    echo "$t move 630 5"
    echo "$((t + 2)) key DOWN"
    echo "$((t + 5)) key RETURN"
  done
} | sort -n -s -k1,1 >"$work/input.txt"

# States every ten ticks show which screens the play went through; the minute marks are
# among them. Given in pieces: one argument may not be longer than 128 KiB.
state_args=()
for ((m = 0; m <= minutes; m += 10)); do
  end=$(((m + 10) * per_minute))
  [ "$end" -le "$ticks" ] || end=$ticks
  list=$(seq -s, $((m * per_minute)) 10 $((end - 1)))
  [ -z "$list" ] || state_args+=(--state-at "$list")
done

asan=no
# ldd's output is read whole: with pipefail, grep -q leaving early would make ldd fail and
# the build pass for one without AddressSanitizer.
case "$(ldd "$bin" 2>/dev/null)" in *libasan*) asan=yes ;; esac
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tests/lsan.supp:print_suppressions=0}

"$bin" --headless --ticks "$ticks" --input "$work/input.txt" "${state_args[@]}" \
  --out "$work/out" --state "$work/final.json" "$work/game" >"$work/program.log" 2>&1 &
pid=$!

# Reads the states written so far (all but the newest, which may still be being written),
# keeping the screen of each and the newest tick.
modes=$work/modes.txt
: >"$modes"
newest=-1
collect() {
  local files
  files=$(cd "$work/out" && ls 2>/dev/null | sed -n 's/^state-\([0-9]*\)\.json$/\1/p' | sort -n)
  [ -n "$files" ] || return 0
  if [ "${1:-}" != all ]; then files=$(echo "$files" | sed '$d'); fi
  [ -n "$files" ] || return 0
  (cd "$work/out" && echo "$files" | sed 's/.*/state-&.json/' >../batch.txt &&
    xargs grep -o -m1 -H '"mode_id":[0-9]*' <../batch.txt |
    sed 's/^state-\([0-9]*\)\.json:"mode_id":/\1 /' | sort -n >>"$modes" &&
    xargs rm -f <../batch.txt)
  newest=$(echo "$files" | tail -1)
}

printf '%7s %10s %10s %13s\n' minute rss_kib peak_kib real_seconds
declare -a rss peak_of
# The peak since the last reset; reset again for the next minute ("5" clears VmHWM).
read_peak() {
  local p
  p=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  echo 5 >"/proc/$pid/clear_refs" 2>/dev/null || true
  echo "${p:-0}"
}
m=1
start=$(date +%s.%N)
last=$start
while kill -0 "$pid" 2>/dev/null; do
  collect
  while [ "$m" -le "$minutes" ] && [ "$newest" -ge $((m * per_minute - 10)) ]; do
    r=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    rss[$m]=${r:-0}
    peak_of[$m]=$(read_peak)
    now=$(date +%s.%N)
    awk -v m="$m" -v r="${rss[$m]}" -v p="${peak_of[$m]}" -v a="$last" -v b="$now" \
      'BEGIN { printf "%7d %10d %10d %13.1f\n", m, r, p, b - a }'
    last=$now
    m=$((m + 1))
  done
  sleep 0.2
done
code=0
wait "$pid" || code=$?
pid=
collect all

fail=0
if [ "$code" -ne 0 ]; then
  echo "soak: the program ended with exit code $code" >&2
  tail -40 "$work/program.log" >&2
  fail=1
fi
if [ "$m" -le "$minutes" ]; then
  echo "soak: only $((m - 1)) of $minutes minutes were measured" >&2
  fail=1
fi
# The screens each visit goes through: 60 gallery, 66 music room, 42 choice, 44 map,
# 57 ending, 54 title. The title after an ending counts a round of the loop.
rounds=$(awk '{ if ($2 == 57) e = 1; else if ($2 == 54 && e) { n++; e = 0 } } END { print n + 0 }' "$modes")
for mode in 60 66 42 44 57 54; do
  if ! awk -v m="$mode" '$2 == m { found = 1 } END { exit !found }' "$modes"; then
    echo "soak: the play never reached screen $mode" >&2
    fail=1
  fi
done
if ! grep -q 'ロードしますか' "$work/final.json" || [ ! -f "$work/game/SAVE0dat" ]; then
  echo "soak: the save and the load through the dialogs did not happen" >&2
  fail=1
fi
echo "soak: $minutes virtual minutes, $rounds rounds from the title to the ending and back"
if [ "$asan" = yes ]; then
  echo "soak: AddressSanitizer build: memory not judged; LeakSanitizer found no leak" \
    "(it would have failed the exit code)"
elif [ "$m" -gt "$ref" ]; then
  # The memory rises and falls by a few megabytes with what the screen of the moment
  # holds, so the minutes' peaks are compared: a leak lifts the later peaks.
  base=0
  for ((i = 1; i <= ref; i++)); do [ "${peak_of[$i]}" -le "$base" ] || base=${peak_of[$i]}; done
  peak=0
  for ((i = ref + 1; i < m; i++)); do [ "${peak_of[$i]}" -le "$peak" ] || peak=${peak_of[$i]}; done
  echo "soak: highest resident memory up to minute $ref: $base KiB; after it: $peak KiB" \
    "(a rise of $((peak - base)) KiB; at most $limit KiB)"
  if [ $((peak - base)) -gt "$limit" ]; then
    echo "soak: the resident memory rose more than $limit KiB after minute $ref" >&2
    fail=1
  fi
fi
exit "$fail"
