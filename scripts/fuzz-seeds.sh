#!/usr/bin/env bash
# Regenerates the seed corpus of every fuzz target, fuzz/corpus/NAME/, from the sample game
# and the test fixtures: small valid files, and a few broken ones made from them (cut short,
# a wrong magic, a count that does not fit). The replay tests run exactly what is committed,
# so run this only when a format changes, and keep the regression seeds (named crash-*)
# that fixes added by hand: they are left alone.
#
#   scripts/fuzz-seeds.sh [BUILD_DIR]     (a normal build; default build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
ninja -C "$build" lvtool LantrnVo game
lvtool=$build/bin/lvtool
game=$build/game
corpus=$here/fuzz/corpus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# fresh NAME: empties the target's corpus except its regression seeds.
fresh() {
  mkdir -p "$corpus/$1"
  find "$corpus/$1" -type f ! -name 'crash-*' -delete
}
# cut IN BYTES OUT: the first BYTES bytes of IN.
cut_to() { head -c "$2" "$1" >"$3"; }
# poke FILE OFFSET HEXBYTES: overwrites bytes in place, e.g. poke f 10 ffffff7f.
poke() { printf "$(sed 's/../\\x&/g' <<<"$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
size_of() { stat -c %s "$1"; }
# sjis TEXT: the text in Shift-JIS (the code page the game's files use).
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

# --- container: one small text in every format, the scenario, and damaged blocks.
d=$corpus/container
fresh container
src=$here/tests/data/script/flags_and_map.lvs
for f in stored zlib bzip2; do "$lvtool" pack --format "$f" "$src" "$d/$f.bin" >/dev/null; done
cp "$game/system/text_data.wbc" "$d/scenario.wbc"
cut_to "$d/zlib.bin" 64 "$d/zlib-cut.bin"
cut_to "$d/bzip2.bin" 60 "$d/bzip2-cut.bin"
cut_to "$d/stored.bin" 40 "$d/stored-short.bin"
cut_to "$d/stored.bin" 20 "$d/no-header.bin"
cp "$d/zlib.bin" "$d/format-4.bin" && poke "$d/format-4.bin" 0 04000000
cp "$d/zlib.bin" "$d/size-4g.bin" && poke "$d/size-4g.bin" 4 ffffffff

# --- debug_ini: every key, the ways a key is written and the ways it is not a key.
d=$corpus/debug_ini
fresh debug_ini
printf '[DEBUG]\r\nTEXT_SKIP=1\r\nLABEL_JUMP=0\r\nCG_ALL=\r\nDEBUG_WINDOW="on"\r\n' >"$d/all.ini"
printf '; comment\n[debug]\n  text_skip = NODATA\n# LABEL_JUMP=1\nCG_ALL\nCg_All=1\ncg_all=NODATA\n' >"$d/cases.ini"
printf '[OTHER]\nTEXT_SKIP=1\n[DEBUG\nLABEL_JUMP=1\n[DEBUG]\nDEBUG_WINDOW="\n' >"$d/broken.ini"
printf '[DEBUG]\nTEXT_SKIP=1' >"$d/no-newline.ini"

# --- content_tables: the sample's file, the least it takes, and refused ones.
d=$corpus/content_tables
fresh content_tables
cp "$here/sample/content.toml" "$d/sample.toml"
printf 'title = "t"\n[speakers]\nnames = ["%s"]\n' "ミナ" >"$d/minimal.toml"
printf '[map]\ncaptions = ["a"]\n[[map.face]]\nname = "a"\npicture = "b"\npart = "c"\n' >"$d/short-map.toml"
printf '[gallery]\ngroups = ["a","b","c","d","e","f","g","h","i","j","k"]\n[[gallery.picture]]\nseen = { name = "x" }\ngroups = [11]\n' >"$d/bad-group.toml"
printf '[speakers\nnames = [\n' >"$d/syntax.toml"

# --- content_text_sites: the same files, and the kinds of string literal TOML has.
fresh content_text_sites
cp "$corpus"/content_tables/*.toml "$corpus/content_text_sites/"
cat >"$corpus/content_text_sites/literals.toml" <<'EOF'
title = 'lit'
[speakers]
names = [
  """multi
line""", '''raw\n''', "esc\u00e9\"q",
]
EOF

# --- disasm and script: decoded scenarios of the test fixtures and the sample, and a cut one.
for t in disasm script scenario_strings; do fresh $t; done
for s in "$here"/tests/data/script/*.lvs "$here/sample/scenario/story.lvs"; do
  n=$(basename "$s" .lvs)
  "$lvtool" asm --raw "$s" "$corpus/disasm/$n.bin" >/dev/null
done
# The sample's story is larger than the fixtures: only its first part goes in.
cut_to "$corpus/disasm/story.bin" 3000 "$tmp/story-cut.bin"
mv "$tmp/story-cut.bin" "$corpus/disasm/story-cut.bin"
rm "$corpus/disasm/story.bin"
cp "$corpus"/disasm/*.bin "$corpus/script/"
cp "$corpus"/disasm/*.bin "$corpus/scenario_strings/"

# --- po_file: the English translation's speakers, continued strings with an obsolete
# entry, and a bad escape.
d=$corpus/po_file
fresh po_file
cp "$here/tests/data/translation/en/speakers.po" "$d/speakers.po"
printf 'msgctxt "a"\nmsgid ""\n"x\\n"\n"y"\nmsgstr "z"\n\n#~ msgid "old"\n#~ msgstr "Old"\n' >"$d/continued.po"
printf 'msgid "a\\q"\nmsgstr ""\n' >"$d/bad-escape.po"

# --- image_archive: a few small parts of the sample's interface archive, packed anew in
# each compression, then damaged copies.
d=$corpus/image_archive
fresh image_archive
"$lvtool" unpack-image "$game/Image/sys_c.pcd" "$tmp/sys" >/dev/null
# The three parts with the smallest pictures, and a part without pixels that the fuzz
# target's look-up by name finds.
small=$(cd "$tmp/sys" && ls -S -r -- *.png | head -n 3)
{
  echo "magic = 'IMAGEDATE '"
  for f in $small; do
    awk -v RS='' -v ORS='\n\n' -v f="file = '$f'" '/^\[\[entry\]\]/ && index($0, f)' \
      "$tmp/sys/manifest.toml"
  done
  printf "[[entry]]\nfile = ''\nname = 'TEXT.png'\npart = 'NO NAME'\nrect = [ 0, 0, 0, 0 ]\nword0 = 0\nword1 = 0\n"
} >"$tmp/sys/small.toml"
for c in stored zlib bzip2; do
  sed "s/^compression = .*/compression = '$c'/" "$tmp/sys/small.toml" >"$tmp/sys/small-$c.toml"
  "$lvtool" pack-image "$tmp/sys/small-$c.toml" "$d/$c.pcd" >/dev/null
done
cut_to "$d/zlib.pcd" $(($(size_of "$d/zlib.pcd") - 10)) "$d/cut-block.pcd"
cut_to "$d/zlib.pcd" 30 "$d/cut-table.pcd"
cp "$d/zlib.pcd" "$d/count-huge.pcd" && poke "$d/count-huge.pcd" 10 ffffff7f

# --- anime_archive: the logo and the smallest ending archive, and damaged copies.
d=$corpus/anime_archive
fresh anime_archive
cp "$game/anime/anime_c.pcd" "$d/logo.pcd"
cp "$game/anime/13_c.pcd" "$d/ending-13.pcd"
cut_to "$d/ending-13.pcd" $(($(size_of "$d/ending-13.pcd") / 2)) "$d/cut.pcd"
cut_to "$d/ending-13.pcd" 200 "$d/cut-table.pcd"
cp "$d/ending-13.pcd" "$d/bad-magic.pcd" && poke "$d/bad-magic.pcd" 0 41
cp "$d/ending-13.pcd" "$d/count-huge.pcd" && poke "$d/count-huge.pcd" 10 ffffff7f

# --- mask: the three patterns at the fuzz target's canvas size, and refused files.
d=$corpus/mask
fresh mask
for p in wipe radial dissolve; do "$lvtool" make-mask --pattern $p --size 16x12 "$d/$p.mst" >/dev/null; done
cp "$d/radial.mst" "$d/bad-magic.mst" && poke "$d/bad-magic.mst" 0 58
cut_to "$d/radial.mst" 100 "$d/short.mst"
cp "$d/radial.mst" "$d/length-huge.mst" && poke "$d/length-huge.mst" 12 ffffffff

# --- midi: format 0 and format 1 pieces of the sample, the test tune, and cut files.
d=$corpus/midi
fresh midi
cp "$game/midi/M11.mid" "$d/format0.mid"
cp "$game/midi/M08.mid" "$d/format1.mid"
cp "$here/tests/data/audio/tune.mid" "$d/tune.mid"
cut_to "$d/format1.mid" 700 "$d/cut.mid"
cut_to "$d/tune.mid" 14 "$d/header-only.mid"

# --- sound_archive: the sample's extra voice archive, a two-entry archive of the test
# tones, and damaged copies.
d=$corpus/sound_archive
fresh sound_archive
cp "$game/voice/up_b.vbd" "$d/extra-voice.vbd"
cp "$here/tests/data/audio/short_mono.ogg" "$here/tests/data/audio/short_stereo.ogg" "$tmp/"
printf 'mono short_mono.ogg\n%s short_stereo.ogg\n' "ステレオ" >"$tmp/sounds.txt"
"$lvtool" pack-sound "$tmp/sounds.txt" "$d/two.vbd" >/dev/null
cut_to "$d/two.vbd" 2000 "$d/cut.vbd"
cp "$d/two.vbd" "$d/offset-huge.vbd" && poke "$d/offset-huge.vbd" 14 ffffff7f

# --- vorbis_stream: raw Ogg Vorbis streams, mono and stereo, and one cut inside a page.
d=$corpus/vorbis_stream
fresh vorbis_stream
cp "$here/tests/data/audio/short_mono.ogg" "$here/tests/data/audio/short_stereo.ogg" "$d/"
cut_to "$here/tests/data/audio/tone_stereo.ogg" 3000 "$d/cut.ogg"

# --- system_data: the file a short headless run of the sample writes, and damaged copies.
d=$corpus/system_data
fresh system_data
cp -r "$game" "$tmp/game"
rm -f "$tmp/game/sys_.dat"
# Clicking through the first scenes records read labels and seen pictures.
for t in $(seq 100 20 4000); do echo "$t click 320 400"; done >"$tmp/clicks.txt"
"$build/bin/LantrnVo" --headless --ticks 4000 --new-game --input "$tmp/clicks.txt" \
  --out "$tmp/out" "$tmp/game" >/dev/null 2>&1
cp "$tmp/game/sys_.dat" "$d/sys_.dat"
cut_to "$d/sys_.dat" 4000 "$d/cut-settings.dat"
cut_to "$d/sys_.dat" $(($(size_of "$d/sys_.dat") - 3)) "$d/cut-tail.dat"
cp "$d/sys_.dat" "$d/foreign.dat" && poke "$d/foreign.dat" 0 58
cp "$d/sys_.dat" "$d/count-huge.dat" && poke "$d/count-huge.dat" 9064 ffffff7f

# --- text_layout: a 12-byte header (mode, font slot, x, y, width, height, count, 16-bit
# little-endian) and the text; every drawing call, shadow and spacing.
d=$corpus/text_layout
fresh text_layout
line="$(sjis '「港の灯りが、今夜もきれいだね。」')"
header() { printf "$(sed 's/../\\x&/g' <<<"$1")"; }
{ header 0000 0800 0800 2002 7800 0000; printf '%s' "$line"; } >"$d/plain.bin"
{ header ad01 0000 0000 a000 7800 0500; printf '%s\r\n%s' "$line" "$line"; } >"$d/upto-shadow.bin"
{ header 2e03 f0ff f0ff 4000 1000 0000; printf 'ABC %s' "$line"; } >"$d/spread-clipped.bin"
{ header 1f05 0000 0000 ffff ffff ffff; printf '%s\x82' "$line"; } >"$d/cut-character.bin"

du -sh "$corpus"
