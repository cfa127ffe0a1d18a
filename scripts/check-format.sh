#!/usr/bin/env bash
# Fails, listing them, when C++ files of src/, tests/, devserver/ and bench/
# differ from what the .clang-format beside them asks (scripts/format.sh
# mends them). While the file .clang-format-pending is there, the tree has not
# been formatted in one go yet: the check then skips with exit code 77.
#
# Usage: scripts/check-format.sh [clone root]   (default: this clone)
set -euo pipefail
export LC_ALL=C

root=${1:-$(dirname "$0")/..}
if ! root=$(cd "$root" 2>/dev/null && pwd); then
  echo "check-format: no folder ${1:-}" >&2
  exit 2
fi
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
if [ -e "$root/.clang-format-pending" ]; then
  echo "check-format: skipped, the tree is not formatted yet (.clang-format-pending)"
  exit 77
fi

# Prints the name of each file whose formatted text differs from what is on disk.
# One clang-format for the whole batch names them (starting one per file cost
# several times the formatting itself); should it fail, each file is compared
# on its own.
differs() {
  local file report
  if report=$("$clang_format" --dry-run "$@" 2>&1 >/dev/null); then
    printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: [a-z]*: code should be clang-formatted.*/\1/p' | sort -u
    return
  fi
  for file; do
    if ! "$clang_format" "$file" | cmp -s - "$file"; then printf '%s\n' "$file"; fi
  done
}
export -f differs
export clang_format

cd "$root"
dirs=()
for d in src tests devserver bench; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || { echo "check-format: no C++ folders under $root" >&2; exit 2; }
unformatted=$(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) -print0 |
              xargs -0 -r -n 50 -P 4 bash -c 'differs "$@"' differs | sort)

if [ -n "$unformatted" ]; then
  printf '%s\n' "$unformatted"
  echo "Format check failed ($(printf '%s\n' "$unformatted" | wc -l) files): run scripts/format.sh" \
       "($("$clang_format" --version | sed 's/.*version //'))."
  exit 1
fi
