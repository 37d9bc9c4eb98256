#!/usr/bin/env bash
# Measures the real back-end under Xvfb on the sample game: mean tick period over 300
# ticks at a wait, processor time, time to the first frame and resident memory.
# Usage: scripts/measure-runtime.sh [BUILD_DIR]   (a release build; default build/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
[ -x "$dir/bin/LantrnVo" ] || bash "$here/scripts/build.sh" "$dir"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$dir/bin/LantrnVo" --measure-ticks 300 "$dir/game" 2>/dev/null
