#!/usr/bin/env bash
# The slowest single tests of the last test run in a build folder, from the
# times each test entry wrote (build/<config>/test-times/*.xml):
#   slowest-tests.sh <build folder> [how many]
set -euo pipefail
dir=$1/test-times
count=${2:-15}
if ! ls "$dir"/*.xml >/dev/null 2>&1; then
  echo "slowest-tests: no test times in $dir" >&2
  exit 0
fi
# One line a test: seconds, suite.name, the entry's file. awk rather than
# head takes the first lines: it reads to the end, so nothing upstream dies
# of a closed pipe (which pipefail would report as a failure).
for file in "$dir"/*.xml; do
  entry=$(basename "$file" .xml)
  grep -o '<testcase [^>]*>' "$file" |
    sed -n 's/.* name="\([^"]*\)".* time="\([0-9.]*\)".* classname="\([^"]*\)".*/\2 \3.\1/p' |
    sed "s|\$| ($entry)|" || true  # an entry whose filter matched no test has none
done | sort -rn | awk -v n="$count" 'NR <= n { printf "  %8.1f s  %s %s\n", $1, $2, $3 }'
