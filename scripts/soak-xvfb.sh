#!/usr/bin/env bash
# Plays the sample game in real time for MINUTES (default 10) with the real back-end
# under Xvfb, music playing, and prints each minute the resident memory and the
# processor time the program used in that minute. The keys come every three seconds
# as the headless soak gives them: the pointer parked where nothing is, DOWN (the first
# item of a title, choice or map) and RETURN, so the game goes from the title through
# the story and its maps to the ending and round again. Sound goes to SDL's disk
# driver (written to /dev/null), which takes the mix at the speakers' pace.
#
#   scripts/soak-xvfb.sh [MINUTES] [BUILD_DIR]      (default 10, build/)
#
# Exits 1 when the program ends before its time or not cleanly when told to close.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
dir=${2:-$here/build}
[ -x "$dir/bin/LantrnVo" ] || { echo "soak-xvfb: no $dir/bin/LantrnVo (build it first)" >&2; exit 2; }
[ -d "$dir/game" ] || { echo "soak-xvfb: no sample game in $dir/game" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$dir/game" "$work/game"
rm -f "$work/game/sys_.dat"
export LV_SOAK_WORK=$work LV_SOAK_MINUTES=$minutes LV_SOAK_BIN=$dir/bin/LantrnVo
export XDG_RUNTIME_DIR=$work/xrt SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -u
  cd "$LV_SOAK_WORK/game"
  "$LV_SOAK_BIN" . >"$LV_SOAK_WORK/program.log" 2>&1 &
  pid=$!
  hz=$(getconf CLK_TCK)
  cpu() { awk -v hz="$hz" "{ print (\$14 + \$15) / hz }" "/proc/$pid/stat"; }
  rss() { awk "/^VmRSS:/ { print \$2 }" "/proc/$pid/status"; }
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$pid" 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "soak-xvfb: the window never showed" >&2; kill "$pid"; exit 1; }
  printf "%6s %10s %12s %8s\n" minute rss_kib cpu_seconds cpu_pct
  last_cpu=$(cpu)
  last=$(date +%s)
  for m in $(seq "$LV_SOAK_MINUTES"); do
    # A minute of the wall clock, however long the keys take to send.
    while [ $(($(date +%s) - last)) -lt 60 ]; do
      kill -0 "$pid" 2>/dev/null || { echo "soak-xvfb: the program ended at minute $m" >&2; exit 1; }
      xdotool mousemove --window "$win" 630 5 key --window "$win" Down >/dev/null 2>&1 || true
      sleep 0.2
      xdotool key --window "$win" Return >/dev/null 2>&1 || true
      sleep 2.8
    done
    now=$(date +%s)
    now_cpu=$(cpu)
    awk -v m="$m" -v r="$(rss)" -v a="$last_cpu" -v b="$now_cpu" -v s=$((now - last)) \
      "BEGIN { printf \"%6d %10d %12.2f %7.1f%%\n\", m, r, b - a, (b - a) / s * 100 }"
    last_cpu=$now_cpu
    last=$now
  done
  # SDL turns SIGTERM into a quit request: the program shuts down as when its window is
  # closed, writing its system data.
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || { echo "soak-xvfb: exit code $code" >&2; cat "$LV_SOAK_WORK/program.log" >&2; exit 1; }
  [ -f "$LV_SOAK_WORK/game/sys_.dat" ] || { echo "soak-xvfb: no sys_.dat written" >&2; exit 1; }
'
