#!/usr/bin/env bash
# Times the test command as a new contributor meets it: a fresh clone of this checkout's HEAD (or
# of the commit given) built with an empty compiler cache, phase by phase. Packages already on the
# machine are not removed, so the packages phase shows only what is left to install.
#   bench/fresh_test_command.sh [COMMIT]
# ZV_BENCH_CPUS=0,1 runs it under taskset on those cores (with as many build and test jobs);
# ZV_BENCH_WARM=1 keeps the compiler cache of the last run (ZV_BENCH_CCACHE, default
# /tmp/zv-fresh-ccache), for the cache-warm figure; ZV_BENCH_DIR sets where the clone goes
# (default /tmp/zv-fresh: the same path every run, so that a warm cache hits).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
work=${ZV_BENCH_DIR:-/tmp/zv-fresh}
cache=${ZV_BENCH_CCACHE:-/tmp/zv-fresh-ccache}
rm -rf "$work"
git clone -q "$root" "$work"
git -C "$work" checkout -q "$commit"
[ "${ZV_BENCH_WARM:-0}" = 1 ] || rm -rf "$cache"
export CCACHE_DIR=$cache CI=true
run=()
jobs=$(nproc)
if [ -n "${ZV_BENCH_CPUS:-}" ]; then
  run=(taskset -c "$ZV_BENCH_CPUS")
  jobs=$(taskset -c "$ZV_BENCH_CPUS" nproc)
fi
export ZV_JOBS=$jobs
log=$work.log
start=$SECONDS
status=0
# The processor time of the whole command (every process it waited for) tells what a machine with
# fewer cores would need at the least.
timed=()
[ -x /usr/bin/time ] && timed=(/usr/bin/time -o "$work.cpu" -f '%U %S')
if grep -q 'Phases of this run' "$work/scripts/test.sh"; then
  "${timed[@]}" "${run[@]}" bash "$work/scripts/test.sh" >"$log" 2>&1 || status=$?
  phases=$(sed -n '/^Phases of this run:/,$p' "$log" | tail -n +2)
else
  # An older test command without its own phase times: the same steps one by one.
  phases=
  step() {
    local name=$1 t0=$SECONDS
    shift
    "${run[@]}" "$@" >>"$log" 2>&1 || status=$?
    phases+=$(printf '  %-11s %5d s\n' "$name" $((SECONDS - t0)))$'\n'
  }
  : >"$log"
  step packages bash "$work/scripts/install-deps.sh"
  step "main build" bash "$work/scripts/build.sh"
  step "fuzz build" env ZV_FUZZ_BUILD_DIR="$work/build-fuzz" bash "$work/fuzz/run.sh" --build-only
  step tests env QT_QPA_PLATFORM=offscreen ctest --test-dir "$work/build" --parallel "$jobs" --output-on-failure
fi
echo "commit $(git -C "$work" rev-parse --short HEAD), $jobs jobs${ZV_BENCH_CPUS:+ on cores $ZV_BENCH_CPUS}, compiler cache $([ "${ZV_BENCH_WARM:-0}" = 1 ] && echo warm || echo empty)"
echo "$phases"
printf '  %-11s %5d s\n' total $((SECONDS - start))
[ -f "$work.cpu" ] && awk '{printf "  processor time %d s (user %d s, system %d s)\n", $1 + $2, $1, $2}' "$work.cpu"
grep -E 'tests passed|tests failed' "$log" | tail -1 | sed 's/^/  /'
for b in build build-fuzz; do
  nl=$work/$b/.ninja_log
  [ -f "$nl" ] || continue
  echo "  $b: $(grep -v '^#' "$nl" | awk '!seen[$4]++' | wc -l) steps; the heaviest:"
  grep -v '^#' "$nl" | awk '!seen[$4]++ {print $2-$1, $4}' | sort -rn | head -6 | awk '{printf "    %6.1f s  %s\n", $1/1000, $2}'
done
echo "  log: $log"
exit $status
