#!/usr/bin/env bash
# Runs a test entry's command and writes its processor seconds (of every
# program it waited for) and wall seconds to the file CTest names, as the
# test programs do themselves (TestMain.cpp):
#   entry_times.sh COMMAND [ARGS...]
# The command's exit status is the entry's.
began=$(date +%s.%N)
status=0
"$@" || status=$?
if [ -n "${TOVA_ENTRY_TIMES:-}" ]; then
  # The kernel's cutime and cstime of this shell (fields 16 and 17 of its
  # stat line): the programs it waited for, and theirs.
  stat=$(</proc/$$/stat)
  read -r -a fields <<<"${stat##*) }"
  mkdir -p "$(dirname "$TOVA_ENTRY_TIMES")"
  awk -v ticks="$((fields[13] + fields[14]))" -v hz="$(getconf CLK_TCK)" -v a="$began" -v b="$(date +%s.%N)" \
    'BEGIN { print ticks / hz, b - a }' >"$TOVA_ENTRY_TIMES"
fi
exit $status
