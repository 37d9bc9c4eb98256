#!/usr/bin/env bash
# Kills the game and the update installer with SIGKILL while they write the player's files,
# and checks after every kill that no save and no sys_.dat was lost or left half written.
#
#   scripts/kill-saves.sh [KILLS] [BUILD_DIR]      (defaults: 200, build)
#
# The game: a copy of BUILD_DIR/game, with auto-save turned on through the settings dialog,
# is played headless from a new game (text moved on, the first item of every choice and
# map taken) while the input saves through the save dialog every 60 ticks into one of four
# slots with a comment naming the round; every jump auto-saves into slot 7, and every save
# writes sys_.dat too. Each round starts from what the last kill left, so the next start
# also meets the abandoned temporary files. After each kill every SAVE<n>dat and sys_.dat
# there before must still be there, and each must be either the same bytes as before the
# round or a whole file: `lvtool check-save` / `check-sys` read it with the game's own
# readers and write it again to the same bytes.
#
# The update installer: an installation with an old-layout sys_.dat and old files, and an
# update package, reset before each round. After each kill sys_.dat and every replaced
# file must be exactly the old or the new bytes (the new sys_.dat is what an undisturbed
# run writes; the conversion is the same every time) and the install record untouched;
# then a second, undisturbed run must complete the update.
#
# How the kills are timed: bin/killrun (tools/killrun) starts the program and watches the
# folder with inotify. Half of the rounds kill at a moment drawn over the whole run (its
# length measured first). The other half aim at a write: they kill a random number of
# microseconds (up to twice the measured life of a temporary file) after the K-th
# temporary file appears, K drawn over the files one undisturbed run makes. A temporary file
# still there after the kill shows that the kill landed inside a write (after the file was
# made, before its rename); those kills are counted.
#
# Rounds go on until each program has been killed KILLS times (a round whose program ended
# before its moment counts no kill). Prints the counts (kills, kills inside a write,
# failures) and exits 1 on any failure; KILL_SAVES_KEEP=1 keeps the work folder.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-200}
build=$(cd "${2:-$here/build}" && pwd)
bin=$build/bin
game_src=$build/game
for f in "$bin/LantrnVo" "$bin/updater" "$bin/lvtool" "$bin/killrun" "$game_src/system/text_data.wbc"; do
  [ -e "$f" ] || { echo "kill-saves: $f is missing (build LantrnVo updater lvtool killrun game)" >&2; exit 2; }
done
RANDOM=${KILL_SAVES_SEED:-18}
work=$(mktemp -d "${TMPDIR:-/tmp}/kill-saves.XXXXXX")
[ -n "${KILL_SAVES_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# A random number in [0, N).
draw() { echo $(( (RANDOM * 32768 + RANDOM) % $1 )); }
now_us() { echo $(( $(date +%s%N) / 1000 )); }
temporaries() { find "$1" -maxdepth 1 \( -name '*.tmp*' -o -name '.*.update-new*' \) | wc -l; }

# ---- the game ------------------------------------------------------------------------
game=$work/game
cp -r "$game_src" "$game"
rm -f "$game"/sys_.dat "$game"/SAVE*dat
ticks=480
run_game() {  # killrun options, then the input file
  "$bin/killrun" --watch "$game" "$@" -- \
    "$bin/LantrnVo" --headless --ticks "$ticks" --new-game --input "$work/input.txt" \
    --state "$work/state.json" "$game" 2>>"$work/game.log"
}
make_input() {  # round number
  {
    for ((t = 10; t < ticks; t += 8)); do
      echo "$t move 630 5"; echo "$((t + 2)) key DOWN"; echo "$((t + 5)) key RETURN"
    done
    local slot
    for ((t = 30, k = 0; t < ticks - 10; t += 60, k++)); do
      slot=$(( (k + $1) % 4 ))
      echo "$t menu save"
      echo "$((t + 1)) dialog select $slot"
      echo "$((t + 1)) dialog set 1055 round $1 save $k"
      echo "$((t + 1)) answer yes"
      echo "$((t + 1)) dialog press ok"
    done
  } | sort -n -s >"$work/input.txt"
}

# Auto-save on, into slot 7, through the settings dialog's save page.
printf '%s\n' "1 menu settings" "2 dialog tab 2" "2 dialog set 1053 1" "2 dialog set 1054 7" \
  "2 dialog press ok" >"$work/input.txt"
"$bin/LantrnVo" --headless --ticks 5 --input "$work/input.txt" --state "$work/state.json" \
  "$game" >/dev/null 2>&1 || { echo "kill-saves: the set-up run failed" >&2; exit 1; }

# One undisturbed run: its length, its temporary files and how long each lives.
make_input 0
start=$(now_us)
run_game --measure >"$work/measure.txt"
run_us=$(( $(now_us) - start ))
grep -q '^exited 0' "$work/measure.txt" || { echo "kill-saves: the measuring run failed" >&2; cat "$work/measure.txt" >&2; exit 1; }
game_temps=$(grep -c '^temp ' "$work/measure.txt")
[ -f "$game/SAVE7dat" ] || { echo "kill-saves: the run did not auto-save" >&2; exit 1; }
[ "$game_temps" -gt 4 ] || { echo "kill-saves: the run wrote only $game_temps files" >&2; exit 1; }
write_us=$(awk '/^temp /{print $3}' "$work/measure.txt" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
echo "game: a run takes $((run_us / 1000)) ms and writes $game_temps files (median life of a temporary file ${write_us} us)"

save_list() { find "$game" -maxdepth 1 \( -name 'SAVE*dat' -o -name 'sys_.dat' \) -printf '%f\n' | sort; }
keep_copies() {
  rm -rf "$work/before"; mkdir "$work/before"
  for f in $(save_list); do cp "$game/$f" "$work/before/$f"; done
}
check_game_files() {  # round
  local f
  for f in $(cd "$work/before" && ls); do
    [ -f "$game/$f" ] || fail "round $1: $f was lost"
  done
  for f in $(save_list); do
    if [ -f "$work/before/$f" ] && cmp -s "$game/$f" "$work/before/$f"; then continue; fi
    local check=check-save
    [ "$f" = sys_.dat ] && check=check-sys
    if ! "$bin/lvtool" $check "$game/$f" 2>>"$work/game.log"; then
      fail "round $1: $f is neither the old file nor whole"
      cp "$game/$f" "$work/failed-$1-$f"
    fi
  done
}

game_kills=0
game_in_write=0
for ((i = 1; game_kills < kills && i <= 3 * kills; i++)); do
  make_input "$i"
  keep_copies
  if ((i % 2)); then
    outcome=$(run_game --delay-us "$(draw "$run_us")")
  else
    outcome=$(run_game --at-temp "$(( $(draw "$game_temps") + 1 ))" --after-us "$(draw $((2 * write_us + 1)))")
  fi
  case $outcome in
    killed) game_kills=$((game_kills + 1)) ;;
    exited*) [ "$outcome" = "exited 0" ] || fail "round $i: the game ended with '$outcome'" ;;
    *) fail "round $i: $outcome" ;;
  esac
  [ "$(temporaries "$game")" -gt 0 ] && game_in_write=$((game_in_write + 1))
  check_game_files "$i"
done
# A last undisturbed run starts on what the last kill left: it must clean up and end well.
make_input 0
keep_copies
outcome=$(run_game --delay-us 600000000)
[ "$outcome" = "exited 0" ] || fail "the run after the kills ended with '$outcome'"
check_game_files last
[ "$(temporaries "$game")" = 0 ] || fail "temporary files are left after the last run: $(ls -a "$game" | grep tmp | tr '\n' ' ')"
echo "game: $game_kills kills, $game_in_write inside a write"

# ---- the update installer ---------------------------------------------------------------
install=$work/install
package=$work/package
old=$work/old-install
records=$work/data
bash "$here/scripts/make-update-package.sh" --runtime "$bin/LantrnVo" --updater "$bin/updater" \
  "$game_src" "$package" >/dev/null
update_files=(LantrnVo system/text_data.wbc voice/up_b.vbd SE/SE_b.vbd)
mkdir -p "$old/system" "$old/voice" "$old/SE"
for f in "${update_files[@]}"; do printf 'old %s\n' "$f" >"$old/$f"; done
# An old-layout sys_.dat: a 608-byte settings block, then the persistent data of the game's
# own sys_.dat (everything behind its 48-byte header and 1016-byte block).
{ head -c 608 /dev/zero; tail -c +$((48 + 1016 + 1)) "$game/sys_.dat"; } >"$old/sys_.dat"
mkdir -p "$records/LanterneWithVoice"
printf 'uninstall -f"%s/LantrnVo"' "$install" >"$records/LanterneWithVoice/UninstallString"
cp "$records/LanterneWithVoice/UninstallString" "$work/record-before"
echo "answer yes" >"$work/answers.txt"
reset_install() { rm -rf "$install"; cp -a "$old" "$install"; }
run_updater() {  # killrun options
  XDG_DATA_HOME=$records "$bin/killrun" --watch "$install" "$@" -- \
    "$bin/updater" --headless --input "$work/answers.txt" --state "$work/updater.json" \
    --package "$package" 2>>"$work/updater.log"
}

reset_install
start=$(now_us)
run_updater --measure >"$work/measure.txt"
update_us=$(( $(now_us) - start ))
grep -q '^exited 0' "$work/measure.txt" || { echo "kill-saves: the measuring update failed" >&2; cat "$work/updater.log" >&2; exit 1; }
cp "$install/sys_.dat" "$work/new-sys_.dat"
cmp -s "$work/new-sys_.dat" "$old/sys_.dat" && { echo "kill-saves: the update did not convert sys_.dat" >&2; exit 1; }
"$bin/lvtool" check-sys "$work/new-sys_.dat" || exit 1
# Only the folder of the installation is watched: the two files written there.
update_temps=$(grep -c '^temp ' "$work/measure.txt")
[ "$update_temps" -ge 1 ] || update_temps=1
update_write_us=$(awk '/^temp /{print $3}' "$work/measure.txt" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]+0}')
echo "updater: a run takes $((update_us / 1000)) ms (median life of a temporary file ${update_write_us} us)"

old_or_new() {  # installed file, old copy, new copy
  cmp -s "$1" "$2" || cmp -s "$1" "$3"
}
update_kills=0
update_in_write=0
for ((i = 1; update_kills < kills && i <= 3 * kills; i++)); do
  reset_install
  if ((i % 2)); then
    outcome=$(run_updater --delay-us "$(draw "$update_us")")
  else
    outcome=$(run_updater --at-temp "$(( $(draw "$update_temps") + 1 ))" --after-us "$(draw $((2 * update_write_us + 1)))")
  fi
  case $outcome in
    killed) update_kills=$((update_kills + 1)) ;;
    "exited 0") ;;
    *) fail "update round $i: $outcome" ;;
  esac
  [ "$(find "$install" -name '.*.update-new*' | wc -l)" -gt 0 ] && update_in_write=$((update_in_write + 1))
  old_or_new "$install/sys_.dat" "$old/sys_.dat" "$work/new-sys_.dat" ||
    { fail "update round $i: sys_.dat is neither old nor new"; cp "$install/sys_.dat" "$work/failed-update-$i-sys_.dat"; }
  for f in "${update_files[@]}"; do
    old_or_new "$install/$f" "$old/$f" "$package/$f" || fail "update round $i: $f is neither old nor new"
  done
  cmp -s "$records/LanterneWithVoice/UninstallString" "$work/record-before" || fail "update round $i: the install record changed"
  # The player starts the update again: it must finish from whatever the kill left.
  outcome=$(run_updater --delay-us 600000000)
  [ "$outcome" = "exited 0" ] || fail "update round $i: the run after the kill ended with '$outcome'"
  cmp -s "$install/sys_.dat" "$work/new-sys_.dat" || fail "update round $i: sys_.dat is not the converted one after the second run"
  for f in "${update_files[@]}"; do
    cmp -s "$install/$f" "$package/$f" || fail "update round $i: $f is not the new one after the second run"
  done
done
echo "updater: $update_kills kills, $update_in_write inside a write"

echo "kill-saves: $((game_kills + update_kills)) kills, $((game_in_write + update_in_write)) inside a write, $failures failures"
[ "$failures" = 0 ]
