#!/usr/bin/env bash
# timed.sh DIR NAME [--log] COMMAND...: runs COMMAND and writes to DIR/NAME.time when it started
# and ended and its exit status, for the summary at the end of make test
# (scripts/test_summary.py). With --log its output goes to DIR/NAME.log, and only a failure
# shows the end of it. DIR/NAME.cpu gets the CPU seconds (user and system) of COMMAND and all it
# waited for.
dir=$1
name=$2
file=$dir/${name// /-}
shift 2
log=""
if [ "${1:-}" = "--log" ]; then
  log=$file.log
  shift
fi
start=$(date +%s.%N)
if [ -n "$log" ]; then
  "$@" >"$log" 2>&1
else
  "$@"
fi
status=$?
times >"$file.cpu"
awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.1f %.1f\n", u[1] * 60 + u[2], s[1] * 60 + s[2] }' \
  "$file.cpu" >"$file.cpu.tmp" && mv "$file.cpu.tmp" "$file.cpu"
printf '%s %s %s %s\n' "$start" "$(date +%s.%N)" "$status" "$name" >"$file.time"
if [ $status -ne 0 ] && [ -n "$log" ]; then
  tail -n 40 "$log"
  echo "$name failed ($status); its whole output: $log" >&2
fi
exit $status
