#!/usr/bin/env bash
# Builds the program (without the tests and benchmarks) and starts it from its portable program
# folder build/Zorvane/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ZV_BUILD_TARGETS=Zorvane bash "$root/scripts/build.sh"
build=${ZV_BUILD_DIR:-$root/build}
exec "$build/Zorvane/Zorvane" "$@"
