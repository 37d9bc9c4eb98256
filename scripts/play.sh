#!/usr/bin/env bash
# Installs what is needed, builds the runtime and the sample game folder, and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$here/build"
exec "$here/build/bin/LantrnVo" "$@" "$here/build/game"
