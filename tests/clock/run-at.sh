#!/usr/bin/env bash
# Runs a command in a time zone with the wall clock set to a local start time:
#
#   run-at.sh <clockshift library> <zone> "<yyyy-MM-dd HH:mm>" -- <command> [args]
#
# The offset from the real clock to that start is computed once, here, and
# every process the command starts inherits it with the library
# (clockshift.c), so they all read the same "now", which runs on from the
# start as real time passes. Only the wall clock moves; timers do not.
set -euo pipefail
[ $# -ge 5 ] && [ "$4" = "--" ] ||
  { echo "usage: $0 <clockshift library> <zone> \"<yyyy-MM-dd HH:mm>\" -- <command> [args]" >&2; exit 2; }
library=$1 zone=$2 start=$3
shift 4
[ -f "$library" ] || { echo "$0: no clock library at $library" >&2; exit 2; }
[ -f "/usr/share/zoneinfo/$zone" ] || { echo "$0: no time zone $zone on this machine (tzdata)" >&2; exit 2; }

# Read with any outer run's offset cleared, so a nested run starts from real time.
now_ns=$(PLENWICK_TEST_CLOCK_OFFSET_NS= date +%s%N)
# date refuses a local time the zone skips (a daylight-saving gap).
start_s=$(TZ=$zone date -d "$start" +%s) || { echo "$0: $start is no time in $zone" >&2; exit 2; }

export TZ=$zone
export PLENWICK_TEST_CLOCK_OFFSET_NS=$((start_s * 1000000000 - now_ns))
export LD_PRELOAD="$library${LD_PRELOAD:+:$LD_PRELOAD}"
exec "$@"
