#!/usr/bin/env bash
# Figures of the web build (the folder scripts/web.sh makes), beside the desktop build in
# the same run, in Debian's headless Chromium:
#  - download: what the page fetches besides the game data (LantrnVo.js and .wasm, the
#    page's player and synthesizer), each gzip -9, and their sum;
#  - load: from the page's navigation to the title's first frame (the page logs when the
#    program starts, the program its first frame from there), the game data included;
#  - waiting: started with --new-game so that it soon waits for a click in the story, after
#    five seconds (150 ticks) the mean tick period over 300 ticks with music playing, and
#    the processor time over them: Chromium's renderer (the page's own thread, its audio
#    callback and the synthesizer) and all of Chromium's processes, from /proc; the desktop
#    build's own figures of the same run (Xvfb, SDL's dummy audio driver).
# Where the page spends its time: scripts/web-profile.mjs (the browser's profiler).
# Usage: scripts/measure-web.sh [SITE_DIR] [DESKTOP_BUILD_DIR] [RUNS]
#   (default build-web/site, build-web/native (its LantrnVo is built when missing), 1 run)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$here/build-web/site}
desktop=${2:-$here/build-web/native}
runs=${3:-1}
[ -f "$site/LantrnVo.wasm" ] || bash "$here/scripts/web.sh" "$site"
[ -x "$desktop/bin/LantrnVo" ] || cmake --build "$desktop" --target LantrnVo >/dev/null
command -v chromium >/dev/null || { echo "measure-web: chromium is not installed" >&2; exit 1; }

work=$(mktemp -d)
http_port=$((20000 + RANDOM % 10000))
devtools_port=$((http_port + 1))
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# How busy the machine was: every figure below depends on it.
machine() { echo "{\"load_average\":\"$(cut -d' ' -f1-3 /proc/loadavg)\",\"cores\":$(nproc)}"; }
echo "machine:  $(machine)"
printf 'download: '
total=0
files=""
for f in LantrnVo.js LantrnVo.wasm player.js libfluidsynth-2.3.0.js js-synthesizer.min.js; do
  n=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + n))
  files="$files\"$f\":$n,"
done
echo "{${files}\"total_gzip_bytes\":$total}"

python3 -m http.server -d "$site" "$http_port" --bind 127.0.0.1 >/dev/null 2>&1 &
pids+=($!)

# The processor time (clock ticks) of each process of a tree, a line each:
# "PID TICKS 1" for a renderer, "PID TICKS 0" for the others.
tree_ticks() {
  local root=$1
  local -a tree=("$root") queue=("$root")
  while [ ${#queue[@]} -gt 0 ]; do
    local p=${queue[0]}
    queue=("${queue[@]:1}")
    for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do tree+=("$c"); queue+=("$c"); done
  done
  for p in "${tree[@]}"; do
    local t r=0
    t=$(awk '{print $14 + $15}' /proc/"$p"/stat 2>/dev/null) || continue
    [ -n "$t" ] || continue
    # Read whole: grep -q would end the pipe early, which pipefail takes for a failure.
    [[ $(tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null) == *--type=renderer* ]] && r=1
    echo "$p $t $r"
  done
}

# Opens the page with the program's options QUERY and prints its console lines (each after
# the wall time in ms) until the program's figures; with SAMPLE set, samples Chromium's
# processor time into $work/cpu meanwhile (the sampling's own work would slow the load).
page() {
  local query=$1 sample=${2:-}
  chromium --headless --no-sandbox --disable-gpu --window-size=800,600 \
    --autoplay-policy=no-user-gesture-required --user-data-dir="$work/profile" \
    --remote-debugging-port="$devtools_port" about:blank >/dev/null 2>&1 &
  local browser=$!
  pids+=("$browser")
  : >"$work/cpu"
  (while [ -n "$sample" ] && kill -0 "$browser" 2>/dev/null; do
    now=$(date +%s%3N)
    tree_ticks "$browser" | sed "s/^/$now /" >>"$work/cpu"
    sleep 0.2
  done) &
  local sampler=$!
  node --experimental-websocket "$here/scripts/web-page-log.mjs" "$devtools_port" \
    "http://127.0.0.1:$http_port/?play=sample&$query" 120 '"ticks"' || true
  kill "$browser" 2>/dev/null || true
  wait "$browser" 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true
  rm -rf "$work/profile"
}

args() { local q="" a; for a in "$@"; do q="$q&arg=$a"; done; echo "${q#&}"; }

for _ in $(seq "$runs"); do
  page "$(args --measure-ticks 3)" >"$work/load"
  python3 - "$work/load" <<'PY'
import json, re, sys
lines = open(sys.argv[1]).read().splitlines()
start = next((float(m.group(1)) for l in lines if (m := re.search(r"program starts at ([0-9.]+) ms", l))), None)
fig = next((json.loads(l.split(" ", 1)[1]) for l in lines if '"ticks"' in l), None)
player = next((float(m.group(1)) for l in lines if (m := re.search(r"player starts at ([0-9.]+) ms", l))), None)
fetched = next((float(m.group(1)) for l in lines if (m := re.search(r"runtime script and data loaded at ([0-9.]+) ms", l))), None)
if start is None or fig is None:
    print('load:     {"error":"the page did not report"}')
else:
    print('load:     {"player_start_ms":%s,"fetched_ms":%s,"program_start_ms":%.1f,'
          '"first_frame_ms":%.1f,"page_to_title_ms":%.1f}'
          % (player, fetched, start, fig["first_frame_ms"], start + fig["first_frame_ms"]))
PY
  page "$(args --new-game --measure-after 150 --measure-ticks 300)" sample >"$work/wait"
  python3 - "$work/wait" "$work/cpu" "$(getconf CLK_TCK)" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
samples = {}  # time -> {pid: (ticks, renderer)}
for l in open(sys.argv[2]):
    f = l.split()
    if len(f) == 4:
        samples.setdefault(int(f[0]), {})[int(f[1])] = (int(f[2]), f[3] == "1")
hz = int(sys.argv[3])
done = next(((int(l.split(" ", 1)[0]), json.loads(l.split(" ", 1)[1])) for l in lines if '"ticks"' in l), None)
if done is None or len(samples) < 2:
    print('web:      {"error":"the page did not report"}')
    sys.exit()
end, fig = done
begin = end - fig["ticks"] * fig["mean_tick_ms"]
# Samples inside the measured ticks (the browser is stopped after them, mid-sample).
inside = sorted(t for t in samples if begin <= t <= end)
if len(inside) < 2:
    print('web:      {"error":"too few processor time samples"}')
    sys.exit()
ta = inside[0]
# The last sample that still has every process of the first (the program's end reloads the
# page, which may end its renderer before the figures reach this script).
tb = max(t for t in inside if set(samples[ta]) <= set(samples[t]))
a, b = samples[ta], samples[tb]
span = (tb - ta) / 1000.0
# Only the processes alive at both ends count (a process that ended took its time along).
both = [p for p in a if p in b]
used = lambda only_renderer: sum(b[p][0] - a[p][0] for p in both if b[p][1] or not only_renderer)
pct = lambda ticks: 100.0 * ticks / hz / span if span > 0 else 0.0
print('web:      {"mean_tick_ms":%.4f,"cpu_percent_renderer":%.2f,"cpu_percent_chromium":%.2f}'
      % (fig["mean_tick_ms"], pct(used(True)), pct(used(False))))
PY
  printf 'desktop:  '
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$desktop/bin/LantrnVo" --new-game --measure-after 150 --measure-ticks 300 "$desktop/game" 2>/dev/null |
    python3 -c 'import json,sys; f=json.loads(sys.stdin.read()); print(json.dumps({"mean_tick_ms":f["mean_tick_ms"],"cpu_percent":f["cpu_percent"],"first_frame_ms":f["first_frame_ms"]}))'
  echo "machine:  $(machine)"
done
