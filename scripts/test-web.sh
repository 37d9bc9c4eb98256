#!/usr/bin/env bash
# The web build's tests: builds the site (scripts/web.sh), serves it on 127.0.0.1 and
# drives Debian's chromium headless through puppeteer-core (tests/web/, from the npm
# registry by its package-lock.json): the page's file rules under Node, then the page
# itself against the desktop's golden frames.
# Usage: scripts/test-web.sh   (run as root or with sudo the first time: it installs
# chromium and the web toolchain)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
web=$here/build-web
site=$web/test-site
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi

# chromium from Debian, and Node and npm from Debian when the machine has none of its
# own; the toolchain comes with web.sh.
missing=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q 'install ok installed' || missing+=(chromium)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

bash "$here/scripts/web.sh" "$site"

tests=$here/tests/web
# Installed again only when the lock file changed since the last install.
if ! cmp -s "$tests/package-lock.json" "$tests/node_modules/.installed-lock.json"; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$tests/package-lock.json" "$tests/node_modules/.installed-lock.json"
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server -d "$site" "$port" --bind 127.0.0.1 >"$web/logs/test-web-server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

export LV_WEB_URL=http://127.0.0.1:$port/
export LV_GOLDEN=$here/tests/data/playthrough
export LV_WEB_GAME=${LV_WEB_NATIVE:-$web/native}/game
export LV_WEB_ARTIFACTS=${LV_WEB_ARTIFACTS:-$web/test-artifacts}
rm -rf "$LV_WEB_ARTIFACTS"
cd "$tests"
node --test storage-files.test.js page.test.js
