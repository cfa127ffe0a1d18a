#!/usr/bin/env bash
# Writes src/App/launch-order.txt, the order in which the linker lays out the
# functions a launch runs and the byte code of the QML files it loads (side by
# side, so the launch maps fewer of the program's pages): busy launches of the
# given build's program under callgrind and with the object census.
#   scripts/launch-order.sh [build/bench]
# Takes a few minutes. A stale file costs only pages: names no longer in the
# code are passed over.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
if [ ! -x "$build/bench/bench_Launch" ] || [ ! -f "$build/bench/libplenwick-object-census.so" ]; then
  echo "no $build/bench/bench_Launch: build the bench flavour first (scripts/build.sh bench)" >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is missing (scripts/setup.sh installs it)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

PLENWICK_CENSUS_LIB="$PWD/$build/bench/libplenwick-object-census.so" \
PLENWICK_LAUNCH_PROBE="python3 $PWD/bench/launch/launch_order.py $scratch/out $scratch/order.txt" \
  xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh -- \
  "$build/bench/bench_Launch" --benchmark_filter='busy/'
[ -s "$scratch/order.txt" ] || { echo "no order was written" >&2; exit 1; }
cp "$scratch/order.txt" src/App/launch-order.txt
echo "src/App/launch-order.txt: $(grep -vc '^#' src/App/launch-order.txt) functions"
