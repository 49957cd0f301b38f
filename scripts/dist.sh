#!/bin/sh
# dist.sh VERSION DIR: writes DIR/zarnok-VERSION.tar.gz, the source tree in zarnok-VERSION/.
# Owners, order and times are fixed, so the same sources give the same tarball.
set -eu
version=$1
out=$2
cd "$(dirname "$0")/.."
mkdir -p "$out"
name="zarnok-$version"
list="$(mktemp)"
trap 'rm -f "$list"' EXIT
./scripts/source-files.sh > "$list"
stamp="$(git log -1 --format=%ct 2>/dev/null || echo 0)"
tar --create --gzip --file "$out/$name.tar.gz" --files-from "$list" --transform "s|^|$name/|" \
    --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" --mode='u+rw,go+r,go-w'
echo "Wrote $out/$name.tar.gz ($(wc -l < "$list") files)"
