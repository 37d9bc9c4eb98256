#!/usr/bin/env bash
# Renders the committed PNG icons from data/icons/lantrnvo.svg (needs rsvg-convert, Debian
# librsvg2-bin). Run after changing the drawing; the build installs what is committed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
for s in 16 32 48 64 128 256; do
  rsvg-convert -w "$s" -h "$s" "$here/data/icons/lantrnvo.svg" -o "$here/data/icons/lantrnvo-$s.png"
done
