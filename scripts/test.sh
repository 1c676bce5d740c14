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
phase "main build" env ZV_PACKAGES_CHECKED=1 bash "$root/scripts/build.sh"
# The fuzz targets build with clang, so they cannot break unnoticed; running them is fuzz/run.sh's job. ZV_SKIP_FUZZ_BUILD=1 leaves this out.
if [ "${ZV_SKIP_FUZZ_BUILD:-0}" != 1 ]; then
  phase "fuzz build" env ZV_FUZZ_BUILD_DIR="${ZV_FUZZ_BUILD_DIR:-$build-fuzz}" bash "$root/fuzz/run.sh" --build-only
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
# A first run knows no test's length: seed it, so that the few long tests start first.
if [ ! -f Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p Testing/Temporary
  grep -v '^#' "$root/cmake/ctest_costs.txt" > Testing/Temporary/CTestCostData.txt
fi
status=0
phase tests ctest --output-on-failure --parallel "${ZV_JOBS:-$(nproc)}" "$@" || status=$?
echo "Phases of this run:"
printf '  %s\n' "${phases[@]}"
exit $status
