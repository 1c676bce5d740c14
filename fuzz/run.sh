#!/usr/bin/env bash
# Builds the fuzz targets (clang, -DZV_FUZZ=ON, into build-fuzz/) and runs each for the given
# number of seconds, a few at a time, starting from the seed corpora under fuzz/corpus/<target>.
# Findings go to build-fuzz/fuzz/findings/<target>/; the exit status is non-zero when any target
# found a crash.
#   fuzz/run.sh [SECONDS] [TARGET...]      (default 60 seconds, every target)
#   fuzz/run.sh --build-only               (builds every target with the readers' libraries, and
#                                           the test programs of those libraries that
#                                           scripts/test.sh runs under the same checks; runs nothing)
# ZV_FUZZ_PARALLEL sets how many run at once (default 3), ZV_JOBS the build jobs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
if [ "${1:-}" = --build-only ]; then
  build_only=1
  shift
fi
seconds=${1:-60}
shift || true
build=${ZV_FUZZ_BUILD_DIR:-$root/build-fuzz}
parallel=${ZV_FUZZ_PARALLEL:-3}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The precompiled headers are cached too: their macros and time stamps are left out of the hash.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
# Line tables are all the checks' reports need (file and line of each frame), at a fifth less
# compile time than full debug information; -O1 is what the address checks are meant for, and
# compiles a sixth quicker than -O2.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" >/dev/null || exit 1
if [ $build_only -eq 1 ]; then
  cmake --build "$build" --parallel "${ZV_JOBS:-$(nproc)}" --target fuzz_targets sanitized_tests
  exit $?
fi
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$build" --parallel "${ZV_JOBS:-$(nproc)}" --target "${build_targets[@]}" || exit 1

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
findings=$build/fuzz/findings
mkdir -p "$findings"

run_one() {
  local t=$1 work=$build/fuzz/corpus/$1
  mkdir -p "$work" "$findings/$t"
  nice -n 10 "$build/fuzz/fuzz_$t" "$work" "$root/fuzz/corpus/$t" \
    -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/$t/" -print_final_stats=1 >"$findings/$t.log" 2>&1
  local rc=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$findings/$t.log" | grep -o '[0-9]*$')
  if [ $rc -eq 0 ]; then
    echo "$t: clean, ${execs:-?} executions in ${seconds}s"
  else
    echo "$t: FAILED (exit $rc), ${execs:-?} executions; see $findings/$t.log and $findings/$t/"
  fi
  return $rc
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
