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
# Usage: scripts/measure-runtime.sh [BUILD_DIR] [RUNS]   (default build/, 1 run)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
runs=${2:-1}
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
