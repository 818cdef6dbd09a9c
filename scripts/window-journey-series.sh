#!/usr/bin/env bash
# Starts the game in a real window again and again, and switches modes in it
# hundreds of times, each run ended by SIGTERM, to show that no start and no
# mode change freezes the game and that every SIGTERM saves and quits
# promptly, on a machine as loaded as asked. Prints one line a run and the
# figures at the end; exits 1 when a run froze, never reached its goal, was
# not saved or did not end well. The times from SIGTERM to the lot saved and
# to the end are figures: the runs whose save took longer than the limit are
# counted, not failed, since a loaded machine's share of processor time sets
# them.
#
#   window-journey-series.sh [--starts N] [--toggles N] [--toggle-runs N]
#                            [--cpus LIST] [--load K] [--video xvfb|offscreen]
#                            [--limit-ms MS]
#   --starts N       starts in a row (30): each from the neighbourhood onto
#                    lot 1, where an hour passes (a change to save)
#   --toggles N      build/live switches a toggle run makes (500)
#   --toggle-runs N  toggle runs (3)
#   --cpus LIST      the processors the game and the load share (0,1)
#   --load K         spinning processes per listed processor (3; 0: none)
#   --video          xvfb (an X server of the run's own; the default when
#                    Xvfb is installed) or SDL's offscreen driver
#   --limit-ms MS    the time a SIGTERM should take to save the lot (2000)
# Builds nothing: it runs build/release/bin/tova on a copy of
# build/release/data in a scratch folder it removes at the end.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
starts=30 toggles=500 toggleRuns=3 cpus=0,1 load=3 limitMs=2000 video=
while [ $# -gt 0 ]; do
  case "$1" in
    --starts) starts=$2; shift 2 ;;
    --toggles) toggles=$2; shift 2 ;;
    --toggle-runs) toggleRuns=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --video) video=$2; shift 2 ;;
    --limit-ms) limitMs=$2; shift 2 ;;
    *) echo "usage: window-journey-series.sh [--starts N] [--toggles N] [--toggle-runs N] [--cpus LIST] [--load K] [--video xvfb|offscreen] [--limit-ms MS]" >&2
       exit 2 ;;
  esac
done
tova=$root/build/release/bin/tova data=$root/build/release/data
[ -x "$tova" ] && [ -d "$data" ] || { echo "window-journey-series: build tova and its data first (scripts/build.sh release)" >&2; exit 2; }
[ -n "$video" ] || { command -v Xvfb >/dev/null && video=xvfb || video=offscreen; }

scratch=$(mktemp -d)
spinners=() xserver=
cleanup() {
  for p in "${spinners[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# The load: K busy loops per processor, on the processors the game runs on.
ncpu=$(taskset -c "$cpus" nproc)
for ((i = 0; i < load * ncpu; i++)); do
  taskset -c "$cpus" sh -c 'while :; do :; done' &
  spinners+=($!)
done

export SDL_AUDIODRIVER=dummy TOVA_FRAME_WATCHDOG_MS=10000 XDG_CONFIG_HOME=$scratch/config
unset TOVA_HEADLESS
if [ "$video" = xvfb ]; then
  exec 3<> "$scratch/display"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 2>/dev/null &
  xserver=$!
  for ((n = 0; n < 100; n++)); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n1 "$scratch/display") SDL_VIDEODRIVER=x11
else
  export SDL_VIDEODRIVER=offscreen
fi
echo "tova in a real window ($video), on processors $cpus with $((load * ncpu)) spinning processes beside it"

cp -r "$data" "$scratch/root"
# After the script's own steps the game waits (`run`) until the signal.
enter="print lot
press lot1
ticks 200
print lot
"
change="char 3
ticks 400
print clock
run 100000000
"

failures=0 over=0 times=() saveTimes=()
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# play NAME SCRIPT GOAL: runs the script, waits for the goal's line (or the
# game's end: a freeze ends it with the watchdog's code 4), sends SIGTERM and
# times the save and the quit.
play() {
  local name=$1 goal=$3 out=$scratch/out.txt err=$scratch/err.txt
  printf '%s' "$2" > "$scratch/script.txt"
  rm -f "$out" "$err"
  local began; began=$(now_ms)
  (cd "$scratch/root" && exec taskset -c "$cpus" "$tova" -w --script "$scratch/script.txt" > "$out" 2> "$err") &
  local game=$! reached=0
  until grep -q "$goal" "$out" 2>/dev/null; do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.05
  done
  grep -q "$goal" "$out" 2>/dev/null && reached=1
  local up=$(( $(now_ms) - began )) sent; sent=$(now_ms)
  kill -TERM "$game" 2>/dev/null
  # A hang after the signal is a failure too: a minute is more than enough.
  local waited=0 savedAt=
  while kill -0 "$game" 2>/dev/null && [ $waited -lt 6000 ]; do
    [ -z "$savedAt" ] && grep -q "tova: the lot was saved" "$err" 2>/dev/null && savedAt=$(now_ms)
    sleep 0.01; waited=$((waited + 1))
  done
  kill -0 "$game" 2>/dev/null && { kill -KILL "$game"; echo "$name: still running a minute after SIGTERM"; }
  wait "$game"; local code=$?
  local took=$(( $(now_ms) - sent ))
  local saved=0; grep -q "tova: the lot was saved" "$err" && saved=1
  [ -n "$savedAt" ] || savedAt=$(now_ms)
  local toSave=$(( savedAt - sent ))
  local neighbourhood=0; grep -q "^state lot 0" "$out" && neighbourhood=1
  local verdict=ok
  if [ $reached = 0 ] || [ $neighbourhood = 0 ] || [ $saved = 0 ] || [ $code != 0 ]; then
    verdict=FAILED failures=$((failures + 1))
  fi
  [ $toSave -le "$limitMs" ] || over=$((over + 1))
  times+=("$took") saveTimes+=("$toSave")
  printf '%-10s %s  to goal %6d ms  neighbourhood %d  goal %d  saved %d  exit %3d  SIGTERM to saved %5d ms, to exit %5d ms\n' \
    "$name" "$verdict" "$up" "$neighbourhood" "$reached" "$saved" "$code" "$toSave" "$took"
  [ $verdict = ok ] || sed 's/^/    /' "$err" | tail -n 5
}

for ((i = 1; i <= starts; i++)); do play "start $i" "$enter$change" "state clock"; done
toggle=$enter
for ((i = 0; i < toggles / 2; i++)); do toggle+="key f3
ticks 1
key f1
ticks 1
"; done
toggle+="print mode
"
for ((i = 1; i <= toggleRuns; i++)); do play "toggle $i" "$toggle$change" "state clock"; done

# median and slowest of the given times, in milliseconds
figures() {
  local sorted; sorted=$(printf '%s\n' "$@" | sort -n)
  echo "median $(echo "$sorted" | sed -n "$(( ($# + 1) / 2 ))p") ms, slowest $(echo "$sorted" | tail -n1) ms"
}
echo "runs ${#times[@]}, failed $failures; SIGTERM to saved: $(figures "${saveTimes[@]}"), $over over $limitMs ms;" \
     "SIGTERM to exit: $(figures "${times[@]}")"
[ $failures = 0 ]
