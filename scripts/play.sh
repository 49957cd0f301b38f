#!/usr/bin/env bash
# play.sh BUILD RUN [OPTION]...: starts the game from a directory of its own, where it finds
# ZRNKDAT2.DAT and writes DEBUG.TXT, TOPTEN2.DAT and shot.raw. Without options it plays in a
# window, as the installed launcher does; --fullscreen (or any other option) is passed on.
set -eu
build=${1:-build}
run=${2:-run}
shift $(($# < 2 ? $# : 2))
if [ -z "${DISPLAY:-}" ]; then
  echo "Zarnok needs an X display. Without one, run it as: xvfb-run -a make play" >&2
  exit 1
fi
[ $# -eq 0 ] && set -- --window
game="$(cd "$build" && pwd)/zarnok"
mkdir -p "$run"
cp -f "$build/ZRNKDAT2.DAT" "$run/ZRNKDAT2.DAT"
cd "$run"
exec "$game" --pacing "$@"
