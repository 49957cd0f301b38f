#!/usr/bin/env bash
# Installs the Debian packages the game, its datafile builder and its tests need.
# Only missing packages are installed, so a second run costs a dpkg query and nothing else.
set -eu
PKGS=(
  build-essential cmake pkg-config
  liballegro4-dev libaldmb1-dev libdumb1-dev
  libfreetype-dev libpng-dev fonts-play fonts-terminus fonts-dejavu-core
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  libx11-dev
  xvfb xdotool imagemagick x11-utils sox alsa-utils util-linux
)
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
