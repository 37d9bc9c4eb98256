#!/usr/bin/env bash
# Installs what is needed, builds the runtime, lvtool and the sample game folder (nothing
# else: the tests and benchmarks are built by scripts/test.sh and scripts/build.sh), and
# starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target LantrnVo lvtool game
exec "$here/build/bin/LantrnVo" "$@" "$here/build/game"
