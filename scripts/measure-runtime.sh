#!/usr/bin/env bash
# Measures the real back-end under Xvfb on the sample game (a release build):
#  - start-up: from the start of main to the end of the first tick, which presents the
#    first frame of the logo jingle (the normal start, without --new-game);
#  - waiting: started with --new-game so that it soon waits for a click in the story; after
#    five seconds (150 ticks) for the scene to settle, the mean tick period over 300 ticks,
#    the processor time over them (music playing), also by thread, and the resident
#    memory at the end, broken down by kind (heap, other anonymous memory, mapped fonts,
#    the shared window image, program and libraries, other files);
#  - the same without music (no SoundFont, so no synthesizer);
#  - beside them, when the build has its benchmarks: the synthesizer alone making the same
#    10 s of the piece playing there as fast as it can, the floor under the processor time
#    with music (bench_audio's BM_SamplePieceSynthesis);
#  - dialog: the settings dialog opened at a click wait (Ctrl+C, by xdotool) and left alone:
#    the processor time of the whole process over ten seconds, read from /proc (no tick
#    runs while a dialog is open, so the program cannot measure it itself).
#
# With --soundfont FILE it measures instead a large SoundFont against the package's own
# bank (TimGM6mb), side by side, each started twice in a cache folder of its own (the first
# start cuts the bank and keeps the cut, the second reads the kept cut): the time to the
# first frame, and the time from the tick that first asks for music (the title's) to the
# tick after which it plays (first_music_ms, at the granularity of a tick); and, started
# with --new-game, whose story asks for music on its first tick, before any bank could
# be loaded, the same wait ("at once"). Debian's
# fluid-soundfont-gm (148 MB, not a dependency of the package) is such a bank:
#   sudo apt-get install fluid-soundfont-gm
#   scripts/measure-runtime.sh --soundfont /usr/share/sounds/sf2/FluidR3_GM.sf2
# Usage: scripts/measure-runtime.sh [--soundfont FILE] [BUILD_DIR] [RUNS]
#   (default build/, 1 run)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
soundfont=
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --soundfont) soundfont=${2:?--soundfont needs a file}; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
dir=${args[0]:-$here/build}
runs=${args[1]:-1}
[ -x "$dir/bin/LantrnVo" ] || bash "$here/scripts/build.sh" "$dir"
run() {
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$dir/bin/LantrnVo" "$@" "$dir/game" 2>/dev/null
}
# The settings dialog left open for ten seconds at a click wait: {"cpu_percent":…}.
dialog_idle() {
  command -v xdotool >/dev/null || { echo '{"error":"xdotool is not installed"}'; return; }
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c '
      "$1" --new-game "$2" 2>/dev/null &
      pid=$!
      sleep 6
      win=$(xdotool search --sync --pid "$pid" | head -n 1)
      xdotool windowfocus --sync "$win" key --window "$win" ctrl+c
      sleep 3
      cpu() { awk "{print \$14 + \$15}" "/proc/$pid/stat"; }
      a=$(cpu); sleep 10; b=$(cpu)
      hz=$(getconf CLK_TCK)
      kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
      awk -v a="$a" -v b="$b" -v hz="$hz" "BEGIN { printf \"{\\\"cpu_percent\\\":%.2f}\\n\", (b - a) / hz * 10 }"
    ' _ "$dir/bin/LantrnVo" "$dir/game"
}
# The first frame and the first music's start of a normal start with SoundFont $1, whose
# cut is kept in folder $2: {"first_frame_ms":…,"first_music_ms":…}.
# Its own runtime folder: a copy of the game that another user of the machine runs would
# otherwise take this start for a second one.
bank_start() {
  XDG_CACHE_HOME=$2 XDG_RUNTIME_DIR=$caches run --soundfont "$1" "${@:3}" |
    python3 -c 'import json, sys
f = json.loads(sys.stdin.read())
print(json.dumps({k: f[k] for k in ("first_frame_ms", "first_music_ms")}))'
}
if [ -n "$soundfont" ]; then
  [ -r "$soundfont" ] || { echo "cannot read $soundfont" >&2; exit 1; }
  reference=/usr/share/sounds/sf2/TimGM6mb.sf2
  # Long enough for the logo to end and the title to ask for its music.
  title_ticks=${LV_TITLE_TICKS:-450}
  caches=$(mktemp -d)
  trap 'rm -rf "$caches"' EXIT
  for _ in $(seq "$runs"); do
    for way in title at-once; do
      opts=(--measure-ticks "$title_ticks")
      [ "$way" = title ] || opts=(--new-game --measure-ticks 60)
      rm -rf "${caches:?}"/*
      for start in first second; do
        for bank in "$reference" "$soundfont"; do
          printf '%-6s start, %-8s %s: ' "$start" "$way," "$bank"
          bank_start "$bank" "$caches/$(basename "$bank")" "${opts[@]}"
        done
      done
    done
  done
  exit 0
fi
for _ in $(seq "$runs"); do
  printf 'start-up: '
  run --measure-ticks 3
  printf 'waiting:  '
  run --new-game --measure-after 150 --measure-ticks 300
  printf 'no music: '
  run --new-game --soundfont /dev/null --measure-after 150 --measure-ticks 300
  printf 'dialog:   '
  dialog_idle
  if [ -x "$dir/bin/bench_audio" ]; then
    "$dir/bin/bench_audio" --benchmark_filter=BM_SamplePieceSynthesis --benchmark_min_time=1 \
      2>/dev/null | sed -n 's/.*core_percent=\([0-9.]*\).*/synthesis: {"cpu_percent":\1}/p'
  fi
done
