#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; only what is missing.
# Extra package names given as arguments are installed too (tools of a script).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev
  qt6-image-formats-plugins libqt6svg6 libgl-dev libxcb1-dev
  qt6-webengine-dev libqt6webenginewidgets6 libqt6webenginecore6-bin
  zlib1g-dev libzip-dev libarchive-dev nettle-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev lld
  xvfb xauth openbox x11-utils xdotool fonts-dejavu-core fonts-wqy-microhei
  mame mame-data mpv xdg-utils
  "$@"
)
# One query for every package: a start through run.sh pays this check each time.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ ok installed$/ {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
