#!/usr/bin/env bash
# Runs the format check on small trees formatted with the clone's .clang-format
# and compares what it reports.
# Usage: format-check-test.sh path/to/check-format.sh path/to/.clang-format
set -uo pipefail
check=${1:?usage: $0 check-format.sh .clang-format}
style=${2:?usage: $0 check-format.sh .clang-format}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# put FILE LINE...: writes a file under the current tree.
put() { local file=$1; shift; mkdir -p "$tree/$(dirname "$file")"; printf '%s\n' "$@" > "$tree/$file"; }

# expect NAME STATUS EXPECTED-OUTPUT: runs the check on the current tree.
expect() {
  local name=$1 status=$2 wanted=$3 got rc
  got=$("$check" "$tree" 2>&1 | sed '$s/ ([0-9.]*)\.$/./'); rc=${PIPESTATUS[0]}
  if [ "$rc" != "$status" ] || [ "$got" != "$wanted" ]; then
    printf 'FAIL %s: exit %s (wanted %s)\n--- got\n%s\n--- wanted\n%s\n' "$name" "$rc" "$status" "$got" "$wanted"
    failures=$((failures + 1))
  else
    echo "PASS $name"
  fi
}

tree=$scratch/formatted
mkdir -p "$tree" && cp "$style" "$tree/.clang-format"
put src/Support/Clock.h '#pragma once' '' 'int twice(int n);'
put src/Support/Clock.cpp '#include "Support/Clock.h"' '' 'int twice(int n) { return 2 * n; }'
put tests/unit/tst_Clock.cpp 'void check() {' '    if (twice(1) != 2) return;' '}'
put README.md 'not   C++ {'
expect "formatted files pass" 0 ""

tree=$scratch/unformatted
mkdir -p "$tree" && cp "$style" "$tree/.clang-format"
put src/Support/Clock.cpp 'int twice(int n)' '{' '  return 2*n;' '}'
put devserver/src/Main.cpp '#include <b.h>' '#include <a.h>'
put bench/Fine.cpp 'int one() { return 1; }'
expect "files that differ are listed" 1 "devserver/src/Main.cpp
src/Support/Clock.cpp
Format check failed (2 files): run scripts/format.sh."

# A file clang-format cannot format (its folder's style is broken) is listed too.
tree=$scratch/broken
mkdir -p "$tree" && cp "$style" "$tree/.clang-format"
put src/Support/Clock.cpp 'int twice(int n) { return 2 * n; }'
put bench/Fine.cpp 'int one() { return 1; }'
put bench/.clang-format 'BasedOnStyle: [not a style'
got=$("$check" "$tree" 2>/dev/null | sed '$s/ ([0-9.]*)\.$/./'); rc=${PIPESTATUS[0]}
if [ "$rc" = 1 ] && [ "$got" = "bench/Fine.cpp
Format check failed (1 files): run scripts/format.sh." ]; then
  echo "PASS a file that cannot be formatted is listed"
else
  printf 'FAIL a file that cannot be formatted is listed: exit %s\n%s\n' "$rc" "$got"
  failures=$((failures + 1))
fi

tree=$scratch/unformatted
touch "$tree/.clang-format-pending"
expect "a tree not formatted yet skips" 77 "check-format: skipped, the tree is not formatted yet (.clang-format-pending)"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
