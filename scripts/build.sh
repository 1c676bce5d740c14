#!/usr/bin/env bash
# Configures and builds into build/: the program and the tests, or only the targets named in
# ZV_BUILD_TARGETS (scripts/run.sh builds just the program and its data; "benchmarks" builds every
# program under bench/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# scripts/test.sh checks the packages as a phase of its own just before.
[ "${ZV_PACKAGES_CHECKED:-0}" = 1 ] || bash "$root/scripts/install-deps.sh"
build=${ZV_BUILD_DIR:-$root/build}
# Paths relative to the checkout, and the build folder left out of the hash, so that every clone
# of the project shares one compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The precompiled headers are cached too: their macros and time stamps are left out of the hash.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
# Configured once: a later build re-runs the configure step by itself when a CMake file changed.
type=${ZV_BUILD_TYPE:-Release}
if [ ! -f "$build/build.ninja" ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
targets=()
for t in ${ZV_BUILD_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$build" --parallel "${ZV_JOBS:-$(nproc)}" "${targets[@]}"
