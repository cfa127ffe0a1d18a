#!/usr/bin/env bash
# Formats the C++ of src/, tests/, devserver/ and bench/ in place with the
# clone's .clang-format. Usage: scripts/format.sh [file...]   (default: all)
set -euo pipefail
clang_format=${CLANG_FORMAT:-clang-format}

if [ $# -gt 0 ]; then
  # Only C++: clang-format takes a .qml or .js file for JavaScript and rewrites it.
  files=()
  for file; do
    case $file in
      *.cpp | *.h | *.h.in) files+=("$file") ;;
      *) echo "format: left $file alone (not C++)" >&2 ;;
    esac
  done
  if [ ${#files[@]} -gt 0 ]; then "$clang_format" -i "${files[@]}"; fi
else
  cd "$(dirname "$0")/.."
  find src tests devserver bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) -print0 |
    sort -z | xargs -0 -r -n 50 -P 4 "$clang_format" -i
fi
