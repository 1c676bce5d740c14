#!/usr/bin/env bash
# Writes MAME's full -listxml output to a file outside the repository, for bench_listxml.
# Installs Debian's mame when it is missing. Usage: make_full_listxml.sh [output-file]
set -euo pipefail
out=${1:-${TMPDIR:-/tmp}/zv_bench/mame_listxml.xml}
mame=${MAME:-/usr/games/mame}
if [ ! -x "$mame" ]; then
  if command -v apt-get >/dev/null; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y --no-install-recommends mame
  fi
fi
[ -x "$mame" ] || { echo "mame not found at $mame" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
echo "MAME: $("$mame" -version 2>/dev/null)"
start=$(date +%s.%N)
# MAME reads its ini from the working folder too; run from an empty one so only defaults apply.
work=$(mktemp -d)
(cd "$work" && "$mame" -listxml >"$out")
end=$(date +%s.%N)
rmdir "$work"
echo "wrote $out: $(stat -c %s "$out") bytes, $(grep -c '<machine ' "$out") machines"
echo "mame -listxml took $(echo "$end - $start" | bc) s"
