#!/usr/bin/env bash
# Builds the runtime for the browser and the folder that any static web server serves:
# the page, LantrnVo.js and LantrnVo.wasm, and LantrnVo.data (the sample game and the
# fonts, unpacked into the page's file system at start).
# Usage: scripts/web.sh [SITE_DIR]   (default: build-web/site)
# Serve it with e.g. `python3 -m http.server -d build-web/site 8000` and open
# http://127.0.0.1:8000/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
web=$here/build-web
site=${1:-$web/site}
jobs=$(($(nproc) < 2 ? $(nproc) : 2))
logs=$web/logs
mkdir -p "$logs"

# Runs a build step with its output in a log; on failure shows the end of it.
quietly() {
  local name=$1
  shift
  if ! "$@" >"$logs/$name.log" 2>&1; then
    echo "web: step '$name' failed: $*" >&2
    grep -v '^>>>' "$logs/$name.log" | tail -n 40 >&2
    exit 1
  fi
}

bash "$here/scripts/web-deps.sh" "$web/deps"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$here")}
  export CCACHE_NOHASHDIR=1
fi
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

# The sample game, made by the desktop build's generator (tools only, no tests), or by an
# existing desktop build tree that LV_WEB_NATIVE names (scripts/test.sh passes its own).
native=${LV_WEB_NATIVE:-$web/native}
if [ ! -f "$native/CMakeCache.txt" ]; then
  quietly native-configure cmake -S "$here" -B "$native" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_BUILD_TESTS=OFF -DLV_BUILD_BENCH=OFF "${launcher[@]}"
fi
quietly native-build cmake --build "$native" -j"$jobs" --target game

# The faces the game's font names stand for: Debian's IPA gothic and mincho.
fonts=$web/fonts
mkdir -p "$fonts"
for f in /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf; do
  [ -f "$f" ] || { echo "web: $f is missing (bash scripts/install-deps.sh installs it)" >&2; exit 1; }
  cmp -s "$f" "$fonts/$(basename "$f")" || cp "$f" "$fonts/"
done

# Music: FluidSynth compiled for the web, from the npm registry (web/package-lock.json),
# and the desktop's default SoundFont at the same path in the page's file system.
quietly npm-ci npm ci --prefix "$here/web" --no-audit --no-fund
synth=$here/web/node_modules/js-synthesizer
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -f "$soundfont" ] || { echo "web: $soundfont is missing (bash scripts/install-deps.sh installs it)" >&2; exit 1; }

export NODE_PATH=/usr/share/nodejs
runtime=$web/runtime
preload="$native/game@/game;$fonts@/fonts;$soundfont@$soundfont"
# Configured again when the sample game comes from another tree.
if ! grep -qxF "LV_WEB_PRELOAD:STRING=$preload" "$runtime/CMakeCache.txt" 2>/dev/null; then
  quietly runtime-configure cmake -S "$here" -B "$runtime" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/web-toolchain.cmake" -DLV_WEB_DEPS="$web/deps" \
    -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_TESTS=OFF -DLV_BUILD_BENCH=OFF -DLV_BUILD_SAMPLE=OFF \
    "-DLV_WEB_PRELOAD=$preload" "${launcher[@]}"
fi
quietly runtime-build cmake --build "$runtime" -j"$jobs" --target LantrnVo

mkdir -p "$site"
cp "$here/web/index.html" "$runtime/bin/LantrnVo.js" "$runtime/bin/LantrnVo.wasm" \
  "$runtime/bin/LantrnVo.data" "$site/"
# The program in the page (web/player.js) and the page's synthesizer.
cp "$here/web/player.js" "$synth/externals/libfluidsynth-2.3.0.js" \
  "$synth/dist/js-synthesizer.min.js" "$site/"

# The start screen and the browser's storage of games and saves.
cp "$here"/web/start.js "$here"/web/start.css "$here"/web/storage*.js "$site/"
