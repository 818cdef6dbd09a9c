#!/usr/bin/env bash
# The whole test suite on a fresh machine: installs what is missing, builds and
# runs every test in the release build, then builds the dev build (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer) where every test runs again
# (a play's window twin only in the release build: cmake/TovaModules.cmake)
# and each fuzz target replays its corpus and a fixed-seed run of a fixed
# number of inputs. The sanitizer build runs beside the release tests, and the
# fuzz replay beside the sanitizer tests. Ends with how long each phase took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# One test process more than processors: a few tests wait out timers and
# stalls by design, and the processor would idle meanwhile. The release
# tests take one more: their journeys play in real windows, waiting on the X
# server and the wall's clock about half their time.
test_jobs=$((jobs + 1))
release_test_jobs=$((jobs + 2))
# Each test entry's bound, in seconds. Only a hang may reach it: with the
# machine loaded five times over, the longest sanitizer entry took under half.
test_bound=${TOVA_TEST_BOUND:-3600}

phases=()
# phase NAME COMMAND...: runs the command and notes its wall time, the
# processor time (user and system) of every program it ran and, for builds,
# how many compilations the compiler cache answered. The command runs in a
# subshell that counts its own programs only: a phase running beside it in
# the background (background_phase) is not counted in it.
phase() {
  local name=$1; shift
  local t0 before="" cpu_file
  t0=$(date +%s.%N)
  cpu_file=$(mktemp)
  command -v ccache >/dev/null && before=$(cache_counts)
  local status=0
  counted "$cpu_file" "$@" || status=$?
  local cache=""
  if [ -n "$before" ]; then
    cache=$(cache_delta "$before" "$(cache_counts)")
  fi
  note_phase "$name" "$t0" "$cpu_file" "$cache"
  return $status
}
# counted FILE COMMAND...: the command in a subshell, which writes the
# processor ticks of the programs it ran to FILE; the command's status.
counted() {
  local file=$1; shift
  ( status=0; "$@" || status=$?; children_cpu "$BASHPID" >"$file"; exit $status )
}
# note_phase NAME START CPU_FILE [NOTE]: the phase's line of the timings.
note_phase() {
  local cpu secs
  cpu=$(cat "$3" 2>/dev/null || echo 0)
  rm -f "$3"
  secs=$(awk -v a="$2" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  phases+=("$(printf '%-22s %7.1f s  %7d cpu-s  %s' "$1" "$secs" "$((cpu / ticks))" "${4:-}")")
}
# background_phase NAME LOG COMMAND...: starts the command beside the
# phases that follow, its output kept in LOG until finish_background shows
# it and notes the phase (its wall time from its start to its end, which
# overlaps theirs).
background_phase() {
  bg_name=$1 bg_log=$2; shift 2
  bg_start=$(date +%s.%N)
  bg_cpu=$(mktemp)
  counted "$bg_cpu" "$@" >"$bg_log" 2>&1 &
  bg_pid=$!
}
# Waits for the background phase; its status.
finish_background() {
  local status=0
  wait "$bg_pid" || status=$?
  bg_pid=""
  cat "$bg_log"
  note_phase "$bg_name" "$bg_start" "$bg_cpu" "(beside the phase above)"
  return $status
}
# Processor time, in clock ticks, of the finished programs the shell of
# process id $1 (this one when not given) started and of theirs (each
# counted once its parent waited for it): the kernel's cutime and cstime of
# that shell, fields 16 and 17 of its stat line.
ticks=$(getconf CLK_TCK 2>/dev/null || echo 100)
children_cpu() {
  local stat fields
  stat=$(</proc/"${1:-$$}"/stat)
  # The fields after the program's name, which may hold spaces: state first.
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[13] + fields[14]))
}
# Hits and misses so far, without resetting the shared statistics.
cache_counts() {
  ccache --print-stats 2>/dev/null |
    awk '$1=="direct_cache_hit"||$1=="preprocessed_cache_hit"{h+=$2} $1=="cache_miss"{m+=$2} END{print h+0, m+0}'
}
cache_delta() {
  local h0 m0 h1 m1
  read -r h0 m0 <<<"$1"; read -r h1 m1 <<<"$2"
  local h=$((h1 - h0)) m=$((m1 - m0))
  [ $((h + m)) -gt 0 ] && echo "ccache $h hits, $m misses"
  return 0
}
# A run passes only when it reaches its end: one cut short (a signal, or any
# exit before the last phase) says so and fails, never reporting the phases it
# did not run as passed.
completed=false
# A run cut short ends the background phase too: the programs it started,
# each by its process id.
tree() {
  local child
  echo "$1"
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do tree "$child"; done
}
end_tree() {
  # The whole tree first, then each one: none left to start another.
  local pids
  pids=$(tree "$1")
  # shellcheck disable=SC2086
  kill $pids 2>/dev/null || true
}
report() {
  local status=$?
  if [ -n "${bg_pid:-}" ] && kill -0 "$bg_pid" 2>/dev/null; then
    end_tree "$bg_pid"
    wait "$bg_pid" 2>/dev/null || true
    echo "== the background phase ($bg_name) was ended with the run; its output is in $bg_log"
  fi
  if [ $status -eq 0 ] && [ "$completed" != true ]; then
    echo "== the run ended before its last phase"
    status=1
  fi
  echo "== timings (wall, and processor seconds of the programs run)"
  printf '  %s\n' "${phases[@]}"
  local cpu=$(($(children_cpu) / ticks))
  printf '  %-22s %7d s  %7d cpu-s\n' total "$SECONDS" "$cpu"
  # The run on a two-processor machine, whatever this one has: at least its
  # processor seconds over two (both processors busy throughout), and at
  # most its wall time stretched by this machine's processors over two (the
  # processors kept as idle as here, as by tests that wait on the wall's
  # clock). On two processors (as under taskset) the second is the wall time.
  printf '  %-22s %7d min  (processor time over two)\n' "on two processors" "$((cpu / 120))"
  printf '  %-22s %7d min  (wall time x %d processors / 2)\n' "" "$((SECONDS * jobs / 120))" "$jobs"
  [ $status -eq 0 ] && echo "== all tests passed" || echo "== FAILED"
  exit $status
}
trap report EXIT
for signal in HUP INT TERM; do
  # shellcheck disable=SC2064
  trap "echo '== stopped by SIG$signal'; exit 1" "$signal"
done

phase "set-up" "$root/scripts/setup.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The release programs' heaps on huge pages too (as the builds' compilers'):
# a game start faults in a fifth fewer pages and takes a sixth less time. The
# sanitizer build's programs keep their own allocator and ignore it.
case "${GLIBC_TUNABLES:-}" in
  *glibc.malloc.hugetlb=*) ;;
  *) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" ;;
esac

# ctest_kept LOG ARGS...: ctest shown and kept in LOG; ctest's status.
ctest_kept() {
  local log=$1; shift
  ctest "$@" 2>&1 | tee "$log"
}
# tests NAME BUILD_DIR [JOBS]: the build's test entries, as a phase, then which
# entries were skipped. A journey skips when no X server can start; the
# set-up installs one, so under CI (CI=true) a skipped journey fails the run:
# a machine that played nothing in a real window has not passed.
tests() {
  local name=$1 dir=$2 parallel=${3:-$test_jobs} log status=0
  log=$(mktemp)
  rm -rf "$dir/test-times"
  phase "$name" ctest_kept "$log" --test-dir "$dir" --output-on-failure -j "$parallel" --timeout "$test_bound" ||
    status=$?
  # The summary's "did not run" list: "  95 - real_input_journey (Skipped)".
  local skipped journeys unplayed=()
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Skipped)$/\1/p' "$log")
  rm -f "$log"
  journeys=$(ctest --test-dir "$dir" -N -L journey | sed -n 's/^ *Test *#[0-9]*: //p')
  if [ -n "$skipped" ]; then
    echo "== $name: $(wc -l <<<"$skipped") entries skipped: $(tr '\n' ' ' <<<"$skipped")"
    for entry in $skipped; do
      grep -qxF "$entry" <<<"$journeys" && unplayed+=("$entry")
    done
  else
    echo "== $name: no entry skipped"
  fi
  if [ ${#unplayed[@]} -gt 0 ] && [ "${CI:-}" = true ]; then
    echo "== $name: CI=true and ${#unplayed[@]} journeys skipped (${unplayed[*]}): they found no X server to" \
      "play in (Xvfb, xdotool, xwd and ImageMagick's convert, which scripts/setup.sh installs); a run that" \
      "played nothing in a real window does not pass" >&2
    [ $status -ne 0 ] || status=1
  fi
  return $status
}

echo "== release build and tests"
phase "release build" "$root/scripts/build.sh" release
# The sanitizer build compiles while the release tests run: their journeys
# wait on the X server and on the wall's clock, and a game in a window plays
# frames as fast as it can while they wait, so the build takes a share of
# processor time that would otherwise go idle or to a game's spin. It
# compiles one file a processor: its compilers' memory beside the tests'.
dev_log=$(mktemp)
background_phase "sanitizer build" "$dev_log" env CMAKE_BUILD_PARALLEL_LEVEL="$jobs" "$root/scripts/build.sh" dev
tests "release tests" "$root/build/release" "$release_test_jobs"
echo "== slowest release tests"
"$root/scripts/slowest-tests.sh" "$root/build/release" || true

echo "== sanitizer build (with the fuzz targets, built beside the release tests) and tests"
finish_background
rm -f "$dev_log"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# 10,000 seeded runs a target: the corpus replay is the regression check, and
# the seeded runs begin from the same seed every time, so they re-tread much
# the same inputs. Searching further is `fuzz.sh explore`'s work; 20,000 here
# cost a sixth of the whole run's processor time on two cores. It runs beside
# the sanitizer tests at a lower priority, in the moments their processes
# leave a processor idle (the last long entries alone at their end), and
# after them with both processors; its runs are counted, never timed.
fuzz_log=$(mktemp)
background_phase "fuzz replay" "$fuzz_log" nice -n 10 "$root/scripts/fuzz.sh" check "${TOVA_FUZZ_RUNS:-10000}"
tests "sanitizer tests" "$root/build/dev"
echo "== slowest sanitizer tests"
"$root/scripts/slowest-tests.sh" "$root/build/dev" || true

echo "== fuzz replay (beside the sanitizer tests)"
finish_background
rm -f "$fuzz_log"
completed=true
