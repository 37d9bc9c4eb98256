#!/usr/bin/env bash
# Measures the real back-end under Xvfb on the sample game, started with --new-game so
# that it soon waits for a click in the story: mean tick period over 300 ticks,
# processor time over them, time from the start of main to the end of the first tick
# (the first frame of the game) and resident memory at the end.
# Usage: scripts/measure-runtime.sh [BUILD_DIR] [RUNS]   (a release build; default build/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
runs=${2:-1}
[ -x "$dir/bin/LantrnVo" ] || bash "$here/scripts/build.sh" "$dir"
for _ in $(seq "$runs"); do
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$dir/bin/LantrnVo" --new-game --measure-ticks 300 "$dir/game" 2>/dev/null
done
