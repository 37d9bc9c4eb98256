#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a scratch DESTDIR and checks the tree: every file in
# its freedesktop place, the desktop entry valid, the manual pages rendering without a
# warning, and the installed program finding its sample game from where it was put,
# keeping the saves in the data folder when the game folder counts as read-only.
#
#   check_install_tree.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

DESTDIR=$root/dest cmake --install "$build" --prefix /usr >"$root/install.log" ||
  { cat "$root/install.log" >&2; exit 1; }
usr=$root/dest/usr
id=org.example.Lanterne

for f in bin/LantrnVo bin/lvtool libexec/lantrnvo/updater; do
  [ -x "$usr/$f" ] || fail "$f is missing or not executable"
done
expected=(
  share/applications/$id.desktop
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man6/LantrnVo.6.gz share/man/man1/lvtool.1.gz
  share/lantrnvo/game/system/text_data.wbc share/lantrnvo/game/content.toml
  share/lantrnvo/game/Image/image_c.pcd share/lantrnvo/game/Image/sys_c.pcd
  share/lantrnvo/game/voice/sound_b.vbd share/lantrnvo/game/SE/SE_b.vbd
  share/lantrnvo/game/midi/M00.mid share/lantrnvo/game/anime/last_c.pcd
  share/metainfo/$id.metainfo.xml share/lantrnvo/screenshots/title.png
  share/lantrnvo/screenshots/choice.png
  share/doc/lantrnvo/copyright share/doc/lantrnvo/changelog.gz share/doc/lantrnvo/README.md
)
for s in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${s}x${s}/apps/$id.png"); done
for f in "${expected[@]}"; do
  [ -s "$usr/$f" ] || fail "$f is missing"
done
for s in 16 32 48 64 128 256; do
  size=$(file -b "$usr/share/icons/hicolor/${s}x${s}/apps/$id.png" | grep -o '[0-9]* x [0-9]*' || true)
  [ "$size" = "$s x $s" ] || fail "the ${s}x${s} icon is $size"
done
# What a run of the build folder leaves in its game must not be installed.
leftovers=$(find "$usr/share/lantrnvo/game" -name 'sys_.dat*' -o -name 'SAVE*dat*' -o -name '*.ini')
[ -z "$leftovers" ] || fail "installed play files: $leftovers"
[ ! -e "$usr/bin/updater" ] || fail "the updater is on the PATH"

desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Game;AdventureGame;' "$desktop" || fail "the desktop entry's categories"
grep -qx 'Name\[ja\]=Lanterne ぷらす Voice' "$desktop" || fail "the Japanese name"
grep -qx "Icon=$id" "$desktop" || fail "the icon name"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"

for page in man6/LantrnVo.6.gz man1/lvtool.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$usr/share/man/$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT; do
    grep -q "^$section" <<<"$text" || fail "$page has no $section section"
  done
done
grep -q '^KEYS' <<<"$(MANWIDTH=80 man -l "$usr/share/man/man6/LantrnVo.6.gz" 2>/dev/null)" ||
  fail "LantrnVo.6 has no KEYS section"

version=$("$usr/bin/LantrnVo" --version) || fail "--version failed"
grep -Eq '^LantrnVo \(Lanterne runtime\) [0-9]+\.[0-9]+\.[0-9]+$' <<<"$version" ||
  fail "--version says: $version"
"$usr/bin/LantrnVo" --help | grep -q '^Usage: LantrnVo' || fail "--help"

# The installed program on its own: no game beside it, none remembered, so the sample
# game is found relative to it; marked read-only, the saves go to the data folder.
mkdir -p "$root/data" "$root/config"
set +e
XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config LANTRNVO_GAME_READ_ONLY=1 \
  "$usr/bin/LantrnVo" --headless --ticks 60 --state "$root/state.json" >"$root/run.log" 2>&1
code=$?
set -e
[ "$code" = 0 ] || { cat "$root/run.log" >&2; fail "the installed program exited with $code"; }
grep -q "cannot be written; saves go to $root/data/lantrnvo/game-" "$root/run.log" ||
  fail "no word of the save folder: $(cat "$root/run.log")"
ls "$root"/data/lantrnvo/game-*/sys_.dat >/dev/null 2>&1 || fail "no sys_.dat in the data folder"
[ ! -e "$usr/share/lantrnvo/game/sys_.dat" ] || fail "sys_.dat was written into the installed game"
[ -z "$(ls -A "$root/config")" ] || fail "a headless run wrote the configuration folder"

exit $failed
