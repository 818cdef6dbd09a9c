#!/usr/bin/env bash
# The processor and wall seconds of every test entry of the last test run in
# a build folder, costliest first, and the slowest single tests, from the
# times each entry wrote (build/<config>/test-times/*.entry and *.xml):
#   slowest-tests.sh <build folder> [how many single tests]
set -euo pipefail
dir=$1/test-times
count=${2:-15}
if ! compgen -G "$dir/*.entry" >/dev/null && ! compgen -G "$dir/*.xml" >/dev/null; then
  echo "slowest-tests: no test times in $dir" >&2
  exit 0
fi
# Every entry, so that the next one that grows is seen: "cpu wall" a file.
if compgen -G "$dir/*.entry" >/dev/null; then
  echo "  processor time of each entry (cpu-s, wall s):"
  for file in "$dir"/*.entry; do
    read -r cpu wall <"$file" || continue
    echo "$cpu $wall $(basename "$file" .entry)"
  done | sort -rn | awk '
    { printf "  %8.1f cpu-s %8.1f s  %s\n", $1, $2, $3; cpu += $1; n++ }
    END { printf "  %8.1f cpu-s in %d entries\n", cpu, n }'
fi
if ! compgen -G "$dir/*.xml" >/dev/null; then
  exit 0
fi
echo "  slowest single tests (wall s):"
# One line a test: seconds, suite.name, the entry's file. awk rather than
# head takes the first lines: it reads to the end, so nothing upstream dies
# of a closed pipe (which pipefail would report as a failure).
for file in "$dir"/*.xml; do
  entry=$(basename "$file" .xml)
  grep -o '<testcase [^>]*>' "$file" |
    sed -n 's/.* name="\([^"]*\)".* time="\([0-9.]*\)".* classname="\([^"]*\)".*/\2 \3.\1/p' |
    sed "s|\$| ($entry)|" || true  # an entry whose filter matched no test has none
done | sort -rn | awk -v n="$count" 'NR <= n { printf "  %8.1f s  %s %s\n", $1, $2, $3 }'
