#!/usr/bin/env bash
# Configures and builds one flavour: scripts/build.sh release|test
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-release}
jobs=$(nproc)
case "$flavour" in
  release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release) ;;
  # Line tables only: full debug information makes the shared precompiled headers
  # hundreds of megabytes, and loading them dominates the build.
  test)    dir=build/test;    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                                  -DPLENWICK_BUILD_TESTS=ON -DPLENWICK_BUILD_BENCH=ON) ;;
  *) echo "usage: $0 release|test" >&2; exit 2 ;;
esac

export CCACHE_DIR=${CCACHE_DIR:-$PWD/.ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-3G}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${args[@]}"
fi
cmake --build "$dir" -j "$jobs"
