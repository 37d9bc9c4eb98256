#!/usr/bin/env bash
# Makes the Debian package from a build tree with CPack, as scripts/package.sh does, and
# checks it as a distribution's review would: lintian with no error and no warning left
# (what does not apply is overridden in the package, with the reason), the AppStream
# metainfo valid where software centres read it, the copyright file, changelog and
# screenshots in place, the game in /usr/games.
#
#   check_package.sh BUILD_DIR       make the package from the tree and check it
#   check_package.sh FILE.deb        check a package made already
#
# Exit code 77 (a skipped test) when the package cannot be made from this tree: the
# sanitizer and fuzzer builds are not what a package ships, and lintian, appstreamcli or
# CPack's tools may be missing.
set -euo pipefail
arg=$1
skip() { echo "SKIP: $*"; exit 77; }
for tool in lintian appstreamcli dpkg-deb dpkg-shlibdeps; do
  command -v $tool >/dev/null || skip "$tool is not installed (scripts/install-deps.sh)"
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

if [ -d "$arg" ]; then
  cache=$arg/CMakeCache.txt
  [ -f "$cache" ] || { echo "FAIL: $arg is not a build tree" >&2; exit 1; }
  for option in LV_SANITIZE LV_TSAN LV_FUZZ; do
    grep -q "^$option:BOOL=ON$" "$cache" &&
      skip "the tree is a $option build; the package is made from a release build (scripts/package.sh)"
  done
  grep -q '^CMAKE_BUILD_TYPE:STRING=\(Release\|RelWithDebInfo\|MinSizeRel\)$' "$cache" ||
    skip "the tree is not an optimised build; the package is made from a release build (scripts/package.sh)"
  (cd "$arg" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
  deb=$(ls "$scratch"/out/lantrnvo_*.deb)
else
  deb=$arg
fi

# lintian exits non-zero on an error or a warning that is not overridden (shown overrides
# would count as well).
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]:' "$scratch/lintian.log" || cat "$scratch/lintian.log")"
# An override that no longer matches anything is a stale excuse.
grep -E '^[EWI]: .*(unused-override|mismatched-override)' "$scratch/lintian.log" &&
  fail "lintian overrides that match nothing"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
id=org.example.Lanterne
for f in usr/games/LantrnVo usr/bin/lvtool usr/libexec/lantrnvo/updater; do
  [ -x "$root/$f" ] || fail "$f is missing or not executable"
done
[ ! -e "$root/usr/bin/LantrnVo" ] || fail "the game is in /usr/bin, not only in /usr/games"
for f in usr/share/metainfo/$id.metainfo.xml usr/share/doc/lantrnvo/copyright \
  usr/share/doc/lantrnvo/changelog.gz usr/share/lintian/overrides/lantrnvo \
  usr/share/lantrnvo/screenshots/title.png usr/share/lantrnvo/screenshots/choice.png; do
  [ -s "$root/$f" ] || fail "$f is missing"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the installed metainfo is not valid"
head -1 "$root/usr/share/doc/lantrnvo/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# The version the package carries is the one its changelog and metainfo name.
version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/doc/lantrnvo/changelog.gz" | head -1 | grep -q "^lantrnvo ($version) " ||
  fail "the changelog does not begin with version $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"

[ $failed = 0 ] || cat "$scratch/lintian.log" >&2
exit $failed
