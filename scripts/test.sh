#!/usr/bin/env bash
# Builds everything and runs every test (widget tests on the offscreen platform), then prints how
# long each phase took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
phases=()
phase() {
  local name=$1 start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  phases+=("$(printf '%-11s %5d s' "$name" $((SECONDS - start)))")
  return $rc
}
phase packages bash "$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
# A first run knows no test's length: seed it, so that the few long tests start first.
seed_costs() {
  if [ ! -f "$1/Testing/Temporary/CTestCostData.txt" ]; then
    mkdir -p "$1/Testing/Temporary"
    grep -v '^#' "$root/cmake/ctest_costs.txt" > "$1/Testing/Temporary/CTestCostData.txt"
  fi
}
# The clang build (fuzz/run.sh --build-only): the fuzz targets, so they cannot break unnoticed
# (running them is fuzz/run.sh's job), and the test programs of the libraries below the widgets,
# whose tests then run again under the address and undefined-behaviour checks: a read of freed
# memory or an overflow fails a test instead of passing by luck. ZV_SKIP_FUZZ_BUILD=1 leaves both
# out. It runs beside the main build and tests; its output follows theirs.
fuzz_build=${ZV_FUZZ_BUILD_DIR:-$build-fuzz}
# Left out under the checks: the shipped files (the clang build lays out no program folder), and
# the few tests that walk the emulator's whole output, which cost three to five times their time
# there while the small fixtures take the same code paths.
unsanitized='-ShippedFiles.*:MachineMediaWithMame.EveryMachinesSwitchesAreOnesMameTakes'
unsanitized+=':MameSlotsAndMedia.MadeFromTheMachineListTheyEqualTheEmulatorsOwnForEveryMachine'
unsanitized+=':GamesListSorting.AFullSizeListSortsAsOneStableSort'
sanitized_side() {
  local start=$SECONDS rc=0
  local jobs=${ZV_JOBS:-$(nproc)}
  env ZV_JOBS=$((jobs > 3 ? jobs / 2 : 2)) ZV_FUZZ_BUILD_DIR="$fuzz_build" bash "$root/fuzz/run.sh" --build-only || rc=$?
  echo "fuzz build  $((SECONDS - start)) s" > "$side.phases"
  if [ $rc = 0 ]; then
    start=$SECONDS
    seed_costs "$fuzz_build"
    env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 GTEST_FILTER="$unsanitized" \
      ctest --test-dir "$fuzz_build" -L logic --output-on-failure \
      --parallel "${ZV_JOBS:-$(nproc)}" "$@" || rc=$?
    echo "sanitized   $((SECONDS - start)) s" >> "$side.phases"
  fi
  return $rc
}
side=$(mktemp)
side_pid=
if [ "${ZV_SKIP_FUZZ_BUILD:-0}" != 1 ]; then
  # It starts with the main build, at a lower priority and with half the compile jobs, so that it
  # takes the cores the main build leaves idle.
  sanitized_side "$@" > "$side.log" 2>&1 &
  side_pid=$!
  renice -n 10 -p "$side_pid" >/dev/null || true
fi
phase "main build" env ZV_PACKAGES_CHECKED=1 bash "$root/scripts/build.sh"
seed_costs "$build"
status=0
# MAME is one of the packages: the tests that make and read its full lists run here.
phase tests env ZV_REAL_MAME_LIST=1 ctest --test-dir "$build" --output-on-failure \
  --parallel "${ZV_JOBS:-$(nproc)}" "$@" || status=$?
if [ -n "$side_pid" ]; then
  side_start=$SECONDS
  wait "$side_pid" || status=$?
  echo "The clang build and the tests under the address and undefined-behaviour checks:"
  cat "$side.log"
  while read -r line; do phases+=("  (beside) $line"); done < "$side.phases"
  phases+=("$(printf '%-11s %5d s' "waited" $((SECONDS - side_start)))")
fi
rm -f "$side" "$side.log" "$side.phases"
echo "Phases of this run:"
printf '  %s\n' "${phases[@]}"
exit $status
