#!/usr/bin/env bash
# Runs every benchmark that has a speed goal beside its baseline in one run:
# medians of 5 repetitions pinned to one core, then each pair's ratio from
# the medians' processor time. The machine's load is printed before and after:
# the figures mean little without it.
#   bench-pairs.sh [CORE] [extra tova_bench arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
core=${1:-0}
shift || true
bench="$root/build/release/bin/tova_bench"
# The benchmark and the starter data root it reads, brought up to date
# first: the people benchmarks pose and draw the data root's bodies, and a
# stale data root (built from older content) is a different workload.
# Nothing is rebuilt when both are current.
"$root/scripts/build.sh" release tova_bench content >/dev/null
pairs='BM_Soft3DPeopleFrame|BM_LlvmpipePeopleFrame|BM_SkinnedPeople/|BM_TarnRotateTranslate|BM_ScalarRotateTranslate'
pairs+='|BM_RoutePlanLargeLot|BM_GridSearchLargeLot|BM_RoomDetectionFullLot|BM_RoomLabelBaseline'
pairs+='|BM_SpriteAlphaZShadeEachDraw|BM_PixmanOver8888To565|BM_GameFrame|BM_HouseStaticRedraw$|BM_Memcpy800x600x2'
pairs+='|BM_MainViewStep|BM_MainViewSimulatorFrameAlone|BM_RouteQualityRandomRooms|BM_RouteQualityStarterLots'
pairs+='|BM_GameFrameEightPeople|BM_GameStart|BM_WindowOnlyStartBaseline'
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "before: $(uptime)"
# The repetitions in a shuffled order, so that both sides of a pair are
# measured across the same stretch of the machine's load rather than one
# after the other: a busy machine's load moves within a run.
taskset -c "$core" "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true --benchmark_filter="$pairs" "$@" | tee "$out"
echo "after: $(uptime)"
# Processor time of each median, in milliseconds.
awk '
  /_median/ {
    name = $1; sub(/_median$/, "", name); sub(/\/real_time$/, "", name)
    # The processor time of a started program is its manual time (the second
    # column): the benchmark process itself only waits for it.
    manual = sub(/\/manual_time$/, "", name)
    sub(/\/iterations:[0-9]+$/, "", name)
    cpu = manual ? $2 : $4; unit = manual ? $3 : $5
    if (unit == "ns") cpu /= 1e6; else if (unit == "us") cpu /= 1e3; else if (unit == "s") cpu *= 1e3
    ms[name] = cpu
    # The counters of each median, as name=value words after its times.
    for (i = 6; i <= NF; ++i)
      if (split($i, kv, "=") == 2) counter[name, kv[1]] = kv[2] + 0
  }
  function ratio(label, slow, fast, goal) {
    if ((slow in ms) && (fast in ms) && ms[fast] > 0)
      printf "%-62s %8.3f   goal %s\n", label, ms[slow] / ms[fast], goal
  }
  # A counter of a median against its goal.
  function measure(label, name, key, goal) {
    if ((name, key) in counter) printf "%-62s %8.3f   goal %s\n", label, counter[name, key], goal
  }
  END {
    print ""
    print "pair (from the medians above: how many times faster the first is)"
    ratio("BM_Soft3DPeopleFrame vs BM_LlvmpipePeopleFrame", "BM_LlvmpipePeopleFrame", "BM_Soft3DPeopleFrame", ">= 4")
    ratio("BM_TarnRotateTranslate vs scalar", "BM_ScalarRotateTranslateBaseline", "BM_TarnRotateTranslate", ">= 2")
    ratio("BM_TarnRotateTranslateProject vs scalar", "BM_ScalarRotateTranslateProjectBaseline", "BM_TarnRotateTranslateProject", ">= 2")
    ratio("BM_RoutePlanLargeLot vs BM_GridSearchLargeLot", "BM_GridSearchLargeLot", "BM_RoutePlanLargeLot", ">= 2")
    ratio("BM_RoomDetectionFullLot vs BM_RoomLabelBaseline", "BM_RoomLabelBaseline", "BM_RoomDetectionFullLot", ">= 0.125")
    ratio("BM_SpriteAlphaZShadeEachDraw vs BM_PixmanOver8888To565", "BM_PixmanOver8888To565", "BM_SpriteAlphaZShadeEachDraw", ">= 1")
    ratio("BM_MainViewStep vs BM_MainViewSimulatorFrameAlone", "BM_MainViewSimulatorFrameAlone", "BM_MainViewStep", "-")
    ratio("BM_GameFrame/800/600 vs BM_HouseStaticRedraw", "BM_HouseStaticRedraw", "BM_GameFrame/800/600", "-")
    ratio("BM_GameFrameEightPeople/panel:1 vs BM_HouseStaticRedraw", "BM_HouseStaticRedraw", "BM_GameFrameEightPeople/panel:1", "-")
    # How many times a program that only opens its window a game start costs.
    ratio("BM_WindowOnlyStartBaseline vs BM_GameStart/lot:0 (neighbourhood)", "BM_GameStart/lot:0", "BM_WindowOnlyStartBaseline", "-")
    ratio("BM_WindowOnlyStartBaseline vs BM_GameStart/lot:1 (lot 1 live)", "BM_GameStart/lot:1", "BM_WindowOnlyStartBaseline", "-")
    for (start in ms)
      if (start ~ /^BM_GameStart|^BM_WindowOnlyStartBaseline/)
        printf "%-62s %8.3f   goal -\n", start " (processor ms)", ms[start]
    measure("BM_SkinnedPeople ratio (frame rate over llvmpipe)", "BM_SkinnedPeople", "ratio", ">= 4")
    # The starter walks are judged against the shortest walk over the tiles
    # a person can stand on: a walk through the table is no route. The walk
    # over walls and doors alone is printed beside it, as information.
    measure("BM_RouteQualityStarterLots worst_furnished (standable tiles)", "BM_RouteQualityStarterLots", "worst_furnished", "<= 1.3")
    measure("BM_RouteQualityStarterLots worst_ratio (walls and doors only)", "BM_RouteQualityStarterLots", "worst_ratio", "- (information)")
    measure("BM_RouteQualityRandomRooms worst_ratio", "BM_RouteQualityRandomRooms", "worst_ratio", "-")
    if ("BM_Soft3DPeopleFrame" in ms) printf "%-62s %8.3f   goal <= 2\n", "BM_Soft3DPeopleFrame (ms)", ms["BM_Soft3DPeopleFrame"]
    if ("BM_GameFrame/800/600" in ms) printf "%-62s %8.3f   goal <= 4\n", "BM_GameFrame/800/600 (ms)", ms["BM_GameFrame/800/600"]
    if ("BM_GameFrame/1024/768" in ms) printf "%-62s %8.3f   goal <= 6\n", "BM_GameFrame/1024/768 (ms)", ms["BM_GameFrame/1024/768"]
    crowd = "BM_GameFrameEightPeople/panel:1"; bare = "BM_GameFrameEightPeople/panel:0"
    if (crowd in ms) printf "%-62s %8.3f   goal <= 2\n", crowd " (ms)", ms[crowd]
    if ((crowd in ms) && (bare in ms) && ms[crowd] > 0)
      printf "%-62s %8.3f   goal -\n", "its control panel'"'"'s share (panel:1 - panel:0) / panel:1", (ms[crowd] - ms[bare]) / ms[crowd]
    print "BM_SpriteAlphaZShadeEachDraw: counter vs_pixman;"
    print "BM_RouteQualityRandomRooms: worst_ratio and mean_ratio of route length to the grid search"
    print "BM_RouteQualityStarterLots: the same for walks across the starter houses: worst_furnished against an A* over"
    print "  the tiles a person can stand on (walls, doors and furniture; the goal), worst_ratio against one over walls and doors"
  }' "$out"
