#!/usr/bin/env bash
# Builds everything and runs every test (widget tests on the offscreen platform).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${ZV_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "${ZV_JOBS:-$(nproc)}" "$@"
