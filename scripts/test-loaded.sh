#!/usr/bin/env bash
# A command (by default the README's test command, scripts/test.sh) run with
# the machine loaded to four times its processors: stress-ng keeps that many
# processes spinning beside it at the same priority, so the tests meet the
# starved game a busy machine gives them. Ends with the load average seen.
#   test-loaded.sh [-f FACTOR] [COMMAND ARGS...]
#   test-loaded.sh                                    # the whole test command
#   test-loaded.sh ctest --test-dir build/release -L journey -j3   # the journeys
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
factor=4
if [ "${1:-}" = -f ]; then
  factor=$2; shift 2
fi
[ $# -gt 0 ] || set -- "$root/scripts/test.sh"
command -v stress-ng >/dev/null || "$root/scripts/setup.sh"

workers=$((factor * $(nproc)))
stress-ng --cpu "$workers" --cpu-method int64 --quiet &
stress=$!
# The load average each half minute, the highest kept.
samples=$(mktemp)
(while sleep 30; do cut -d' ' -f1 /proc/loadavg; done >"$samples") &
sampler=$!
finish() {
  local status=$?
  kill "$sampler" 2>/dev/null || true
  kill "$stress" 2>/dev/null || true
  wait "$stress" 2>/dev/null || true
  echo "== loaded by $workers spinning processes (${factor}x $(nproc) processors):" \
    "load average highest $(sort -n "$samples" | tail -1), samples $(wc -l <"$samples")"
  rm -f "$samples"
  exit $status
}
trap finish EXIT
for signal in HUP INT TERM; do
  # shellcheck disable=SC2064
  trap "echo '== stopped by SIG$signal'; exit 1" "$signal"
done
"$@"
