#!/usr/bin/env bash
# Configures and builds one flavour: scripts/build.sh release|test|bench
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-release}
# PLENWICK_BUILD_JOBS caps the parallel steps where several builds share a machine's memory.
jobs=${PLENWICK_BUILD_JOBS:-$(nproc)}
case "$flavour" in
  release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release) ;;
  # Line tables only: full debug information makes the shared precompiled headers
  # hundreds of megabytes, and loading them dominates the build.
  # -O1: code generation at -O2 was most of a library group's time; the tests
  # need the program's code correct, not at its fastest.
  test)    dir=build/test;    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
                                  -DPLENWICK_BUILD_TESTS=ON -DPLENWICK_BUILD_BENCH=ON) ;;
  # As the test flavour, with the program's code at -O2 as the program's is:
  # where the benchmarks' figures are taken.
  bench)   dir=build/bench;   args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                                  -DPLENWICK_BUILD_TESTS=ON -DPLENWICK_BUILD_BENCH=ON) ;;
  *) echo "usage: $0 release|test|bench" >&2; exit 2 ;;
esac

# The compiler cache lives in the user's cache folder, not in the clone, so a
# fresh clone (a CI run included) starts warm on a machine that built before.
# Paths are hashed relative to the clone's parent folder and the working folder
# is left out, so clones side by side share hits. The sloppiness lets it cache
# compilations that use precompiled headers.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${args[@]}"
fi
cmake --build "$dir" -j "$jobs"
