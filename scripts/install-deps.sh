#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   install-deps.sh game   what building and running the game needs (make play)
#   install-deps.sh test   that, and the tools of the tests and the package (make test, make deb)
# Only missing packages are installed, so a second run costs a dpkg query and nothing else.
set -eu
GAME_PKGS=(
  build-essential cmake pkg-config
  liballegro4-dev libaldmb1-dev libdumb1-dev zlib1g-dev libx11-dev
  libfreetype-dev libpng-dev fonts-play fonts-dejavu-core
)
TEST_PKGS=(
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xdotool imagemagick x11-utils util-linux locales openbox python3-xlib
  debhelper lintian appstream desktop-file-utils git
  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu qemu-user-static
  mingw-w64 libz-mingw-w64-dev wine wine64 patch ccache
)
case "${1:-test}" in
  game) PKGS=("${GAME_PKGS[@]}") ;;
  test) PKGS=("${GAME_PKGS[@]}" "${TEST_PKGS[@]}") ;;
  *) echo "usage: $0 [game|test]" >&2; exit 2 ;;
esac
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
