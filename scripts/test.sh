#!/usr/bin/env bash
# Builds everything and runs every test (widget tests on the offscreen platform).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
# The fuzz targets build with clang, so they cannot break unnoticed; running them is fuzz/run.sh's job. ZV_SKIP_FUZZ_BUILD=1 leaves this out.
if [ "${ZV_SKIP_FUZZ_BUILD:-0}" != 1 ]; then
  ZV_FUZZ_BUILD_DIR=${ZV_FUZZ_BUILD_DIR:-${ZV_BUILD_DIR:-$root/build}-fuzz} bash "$root/fuzz/run.sh" --build-only
fi
build=${ZV_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "${ZV_JOBS:-$(nproc)}" "$@"
