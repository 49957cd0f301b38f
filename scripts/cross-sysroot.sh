#!/usr/bin/env bash
# Makes a sysroot of Debian's own packages for another architecture, for the cross builds of
# make cross-test:
#   cross-sysroot.sh ARCH DIR      e.g. cross-sysroot.sh arm64 build-cross/sysroot-arm64
# The packages are downloaded with a private apt set-up under DIR.apt (its own architecture,
# package lists, cache and an empty list of installed packages) and unpacked with dpkg -x: the
# system's dpkg architectures and packages stay as they are. The mirrors are the system's own.
# A sysroot that is complete for the same package list is kept as it is.
set -eu
ARCH=$1
ROOT=$(realpath -m "$2")
APT=$ROOT.apt
PKGS=(libc6-dev libstdc++-12-dev liballegro4-dev libaldmb1-dev libdumb1-dev zlib1g-dev
      libx11-dev libpng-dev libfreetype-dev libgtest-dev libbenchmark-dev)
STAMP="$ROOT/.complete"
WANT="$ARCH ${PKGS[*]}"
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$WANT" ]; then exit 0; fi

rm -rf "$ROOT"
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$ROOT"
: >"$APT/status"
# The system's Debian sources (one-line or deb822 form), restricted to ARCH.
{
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { $1 = ""; print }' | sed 's/\[[^]]*\]//'
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      { t = u = s = c = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) t = $i; else if ($i ~ /^URIs:/) u = $i
          else if ($i ~ /^Suites:/) s = $i; else if ($i ~ /^Components:/) c = $i }
        if (t !~ /(^|[ :])deb( |$)/ || u == "") next
        sub(/^URIs: */, "", u); sub(/^Suites: */, "", s); sub(/^Components: */, "", c)
        n = split(u, us, " "); m = split(s, ss, " ")
        for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print us[i], ss[j], c }' "$f"
  done
} | awk 'NF >= 3' | sort -u |
  sed "s|^|deb [arch=$ARCH signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] |" \
    >"$APT/sources.list"
if [ ! -s "$APT/sources.list" ]; then
  echo "cross-sysroot: no Debian sources found in /etc/apt" >&2
  exit 1
fi
OPTS=(-o "APT::Architecture=$ARCH" -o "APT::Architectures::=$ARCH"
      -o "Dir::State=$APT" -o "Dir::State::Lists=$APT/lists" -o "Dir::State::status=$APT/status"
      -o "Dir::Cache=$APT/cache" -o "Dir::Etc::SourceList=$APT/sources.list"
      -o "Dir::Etc::SourceParts=/dev/null" -o "Debug::NoLocking=1"
      -o "pkgCacheGen::Essential=none" -o "APT::Install-Recommends=0" -qq)
apt-get "${OPTS[@]}" update
apt-get "${OPTS[@]}" install --download-only -y "${PKGS[@]}" >/dev/null
for deb in "$APT"/cache/archives/*.deb; do
  dpkg -x "$deb" "$ROOT"
done
# Absolute links would lead out of the sysroot into the system's own files.
find "$ROOT" -type l -lname '/*' | while read -r link; do
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$ROOT$(readlink "$link")")" "$link"
done
echo "$WANT" >"$STAMP"
