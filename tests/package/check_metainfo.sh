#!/usr/bin/env bash
# Checks the AppStream metainfo a build made: valid for appstreamcli (no network), its
# newest release the project's version and the changelog's, its launchable the project's
# desktop entry, its screenshots taken by the build; and the copyright file's licence text
# the project's LICENSE.
#
#   check_metainfo.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
src=$1
build=$2
version=$3
id=org.example.Lanterne
metainfo=$build/data/$id.metainfo.xml
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

command -v appstreamcli >/dev/null || { echo "SKIP: appstreamcli is not installed (scripts/install-deps.sh)"; exit 77; }
[ -s "$metainfo" ] || { echo "FAIL: no $metainfo" >&2; exit 1; }

appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
grep -q '@[A-Z_]*@' "$metainfo" && fail "a placeholder was left: $(grep -o '@[A-Z_]*@' "$metainfo")"

newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release is '$newest', the project is $version"
changelog=$(sed -n '1s/^lantrnvo (\([^)]*\)).*/\1/p' "$src/data/changelog")
[ "$changelog" = "$version" ] || fail "the changelog's first entry is '$changelog', the project is $version"

launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$id.desktop" ] && [ -f "$src/data/$launchable" ] ||
  fail "the launchable '$launchable' is not the project's desktop entry"

shots=$(grep -o '<image [^>]*>[^<]*' "$metainfo" | sed 's:.*/::')
[ -n "$shots" ] || fail "no screenshot"
for shot in $shots; do
  size=$(file -b "$build/screenshots/$shot" 2>/dev/null | grep -o '[0-9]* x [0-9]*' || true)
  [ "$size" = "640 x 480" ] || fail "the screenshot $shot is not a 640x480 PNG of the build ($size)"
done

# The copyright file's licence paragraph, unfolded, against LICENSE's permission text.
body() { sed -e 's/^ //' -e 's/^\.$//' | tr -s ' \n' ' ' | sed 's/^ *//; s/ *$//'; }
licence=$(sed -n '/^Permission is hereby granted/,$p' "$src/LICENSE" | body)
stanza=$(sed -n '/^License: Expat$/,$p' "$build/data/copyright" | sed -n '/^ Permission/,$p' | body)
[ -n "$licence" ] && [ "$licence" = "$stanza" ] ||
  fail "the copyright file's Expat text is not the LICENSE's"

exit $failed
