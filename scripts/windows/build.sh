#!/usr/bin/env bash
# Builds the Windows zip: build-win/zarnok-VERSION-windows-x86_64.zip (make windows).
#   scripts/windows/build.sh OUT NATIVE [wine]
# OUT is the build folder (build-win), NATIVE the Linux build whose ZRNKDAT2.DAT and icons go
# into the zip as they are: the datafile is the same file on every platform.
# Allegro 4 and DUMB come from Debian's own source packages, fetched through an apt
# configuration inside OUT (the system's sources are left alone), patched as little as the
# platform needs (packaging/windows/*.patch) and cross-built once: the user's cache keeps them
# (use_cache).
# With "wine", OUT/wine-template is made too (once): the Wine prefix the tests copy.
set -eu
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="$(mkdir -p "${1:-$ROOT/build-win}" && cd "${1:-$ROOT/build-win}" && pwd)"
NATIVE="$(cd "${2:-$ROOT/build}" && pwd)"
JOBS="${JOBS:-4}"
HOST=x86_64-w64-mingw32
PREFIX="$OUT/prefix" # Allegro and DUMB: in the user's cache once the sources are here (use_cache)
TOOLCHAIN="$ROOT/scripts/windows/mingw-w64.cmake"
ALLEGRO_PATCH="$ROOT/packaging/windows/allegro-4.4.3.1-mingw.patch"
VERSION="$(awk '/^project/ { print $3 }' "$ROOT/CMakeLists.txt")"
log() { echo "windows: $*"; }
# A step's output goes to its own log, shown only when the step fails.
quiet() {
    local logfile="$1"
    shift
    "$@" >"$logfile" 2>&1 || {
        tail -n 30 "$logfile"
        echo "windows: failed; the whole log is $logfile" >&2
        exit 1
    }
}

# 1. Debian's source packages: only the upstream tarballs are used.
fetch_sources() {
    local src="$OUT/sources"
    if ls "$src"/allegro4.4_*.orig.tar.gz "$src"/libdumb_*.orig.tar.gz >/dev/null 2>&1; then
        return
    fi
    log "fetching Debian's allegro4.4 and libdumb source packages"
    local apt="$OUT/apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
    local suite
    suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    echo "deb-src http://deb.debian.org/debian $suite main" >"$apt/sources.list"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
    quiet "$apt/update.log" apt-get "${opts[@]}" update
    # The Debian parts of the packages may be missing from the mirror; apt still checks each
    # tarball it got against the package's checksums, and the upstream ones are all we need.
    (cd "$src" && apt-get "${opts[@]}" source --download-only allegro4.4 libdumb >"$apt/source.log" 2>&1) || true
    ls "$src"/allegro4.4_*.orig.tar.gz "$src"/libdumb_*.orig.tar.gz >/dev/null 2>&1 || {
        tail -n 20 "$apt/source.log"
        echo "windows: could not fetch the source packages (log: $apt/source.log)" >&2
        exit 1
    }
}

# A stamp per library names what it was built from, so a changed patch or script builds anew.
stamp_of() { cat "$@" | sha256sum | cut -c1-16; }

# Allegro and DUMB are most of what this script compiles and change only with their sources, the
# patch, the toolchain file or this script: they are built once into a folder of the user's cache
# named by all of those, so a clean clone finds them built and any change builds them anew. Clones
# share the cache, so one builds a folder at a time (flock); ZARNOK_WIN_CACHE moves it.
use_cache() {
    local cache="${XDG_CACHE_HOME:-${HOME:-$OUT}/.cache}/zarnok/windows"
    cache="${ZARNOK_WIN_CACHE:-$cache}"
    mkdir -p "$cache"
    PREFIX="$cache/prefix-$(stamp_of "$OUT"/sources/allegro4.4_*.orig.tar.gz \
        "$OUT"/sources/libdumb_*.orig.tar.gz "$ALLEGRO_PATCH" "$TOOLCHAIN" "$0")"
    exec 9>"$PREFIX.lock"
    flock 9
}

build_allegro() {
    local stamp
    stamp="$PREFIX/.allegro-$(stamp_of "$ALLEGRO_PATCH" "$TOOLCHAIN" "$0")"
    [ -e "$stamp" ] && return
    log "cross-building Allegro 4 (about a minute)"
    rm -rf "$OUT/allegro" "$PREFIX"/.allegro-* && mkdir -p "$OUT/allegro" "$PREFIX"
    tar -xzf "$OUT"/sources/allegro4.4_*.orig.tar.gz -C "$OUT/allegro"
    local srcdir=("$OUT"/allegro/allegro-*)
    patch -d "${srcdir[0]}" -p1 -s <"$ALLEGRO_PATCH"
    quiet "$OUT/allegro/cmake.log" cmake -S "${srcdir[0]}" -B "$OUT/allegro/build" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DZARNOK_WIN_PREFIX="$PREFIX" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DSHARED=OFF \
        -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF \
        -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF
    quiet "$OUT/allegro/build.log" cmake --build "$OUT/allegro/build" -j "$JOBS" --target install
    mkdir -p "$PREFIX/share/licenses"
    cp "${srcdir[0]}/docs/txt/license.txt" "$PREFIX/share/licenses/allegro.txt" 2>/dev/null ||
        cp "${srcdir[0]}"/docs/src/license._tx "$PREFIX/share/licenses/allegro.txt"
    touch "$stamp"
}

# DUMB's own makefile asks questions and builds for the host; its sources are plain C, so the
# two libraries are compiled here directly: libdumb (the player) and libaldmb (its Allegro
# glue). No -ffast-math: the music must not depend on the compiler's liberties.
build_dumb() {
    local stamp
    stamp="$PREFIX/.dumb-$(stamp_of "$0")"
    [ -e "$stamp" ] && return
    log "cross-building DUMB"
    rm -rf "$OUT/dumb" "$PREFIX"/.dumb-* && mkdir -p "$OUT/dumb/obj" "$PREFIX/lib" "$PREFIX/include"
    tar -xzf "$OUT"/sources/libdumb_*.orig.tar.gz -C "$OUT/dumb"
    local srcdir=("$OUT"/dumb/dumb-*)
    local cc="$HOST-gcc-posix" ar="$HOST-gcc-ar-posix"
    local flags=(-O2 -Wall -DDUMB_DECLARE_DEPRECATED -I"${srcdir[0]}/include" -I"$PREFIX/include")
    local lib part f objs
    for lib in dumb aldmb; do
        objs=()
        if [ "$lib" = dumb ]; then part=(core helpers it); else part=(allegro); fi
        for d in "${part[@]}"; do
            for f in "${srcdir[0]}/src/$d"/*.c; do
                objs+=("$OUT/dumb/obj/$(basename "${f%.c}").o")
                echo "$cc ${flags[*]} -c $f -o ${objs[-1]}"
            done
        done >"$OUT/dumb/$lib.cmds"
        quiet "$OUT/dumb/$lib.log" xargs -P "$JOBS" -I{} sh -c {} <"$OUT/dumb/$lib.cmds"
        rm -f "$PREFIX/lib/lib$lib.a"
        quiet "$OUT/dumb/$lib-ar.log" "$ar" rcs "$PREFIX/lib/lib$lib.a" "${objs[@]}"
    done
    cp "${srcdir[0]}/include/dumb.h" "${srcdir[0]}/include/aldumb.h" "$PREFIX/include/"
    mkdir -p "$PREFIX/share/licenses"
    cp "${srcdir[0]}/licence.txt" "$PREFIX/share/licenses/dumb.txt"
    touch "$stamp"
}

# The icon: the desktop icon's saucer drawn by the Linux build's tool, at Windows' sizes.
make_icon() {
    mkdir -p "$OUT/icon"
    local s pngs=()
    for s in 16 24 32 48 64 256; do
        "$NATIVE/tools/icon/zarnok_icon" "$NATIVE/ZRNKDAT2.DAT" "$s" "$OUT/icon/$s.png" >/dev/null
        pngs+=("$OUT/icon/$s.png")
    done
    python3 "$ROOT/scripts/windows/make_ico.py" "$OUT/icon/zarnok.ico" "${pngs[@]}"
}

build_game() {
    log "cross-building zarnok.exe"
    # CMake keeps the paths it found: -U has them looked for again in this PREFIX, or a changed
    # patch (a new PREFIX) would leave the exe linked to the old Allegro.
    quiet "$OUT/game-cmake.log" cmake -S "$ROOT" -B "$OUT/game" \
        -U ALLEGRO_INCLUDE_DIR -U ALLEG_LIB -U ALDMB_LIB -U DUMB_LIB \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DZARNOK_WIN_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DZARNOK_TESTS=OFF \
        -DZARNOK_DATAFILE="$NATIVE/ZRNKDAT2.DAT" -DZARNOK_ICON="$OUT/icon/zarnok.ico"
    quiet "$OUT/game-build.log" cmake --build "$OUT/game" -j "$JOBS" --target zarnok
}

# The zip: one folder a player unpacks anywhere and starts zarnok.exe from.
pack_zip() {
    local name="zarnok-$VERSION-windows-x86_64"
    local stage="$OUT/stage/$name"
    rm -rf "$OUT/stage" && mkdir -p "$stage/licences"
    cp "$OUT/game/zarnok.exe" "$NATIVE/ZRNKDAT2.DAT" "$stage/"
    "$HOST-strip" "$stage/zarnok.exe"
    sed "s/@VERSION@/$VERSION/" "$ROOT/packaging/windows/README.txt.in" | sed 's/$/\r/' >"$stage/README.txt"
    sed 's/$/\r/' "$ROOT/LICENSE" >"$stage/licences/Zarnok.txt"
    sed 's/$/\r/' "$PREFIX/share/licenses/allegro.txt" >"$stage/licences/Allegro.txt"
    sed 's/$/\r/' "$PREFIX/share/licenses/dumb.txt" >"$stage/licences/DUMB.txt"
    # The exe carries the compiler's runtime, the C library's and winpthreads' parts and zlib.
    local doc
    for doc in gcc-mingw-w64-base mingw-w64-x86-64-dev libz-mingw-w64; do
        sed 's/$/\r/' "/usr/share/doc/$doc/copyright" >"$stage/licences/$doc.txt"
    done
    python3 "$ROOT/scripts/windows/zipdir.py" "$OUT/stage" "$name" "$OUT/$name.zip"
    log "$OUT/$name.zip"
}

# wineboot takes about a minute; the tests hard-link this prefix instead of making their own.
make_wine_template() {
    [ -e "$OUT/wine-template/system.reg" ] && return
    log "making the Wine prefix the tests start from (about a minute)"
    rm -rf "$OUT/wine-template" "$OUT/wine-template.part"
    WINEPREFIX="$OUT/wine-template.part" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        quiet "$OUT/wineboot.log" env -u DISPLAY wineboot -i
    WINEPREFIX="$OUT/wine-template.part" wineserver -w
    mv "$OUT/wine-template.part" "$OUT/wine-template"
}


fetch_sources
use_cache
build_allegro
build_dumb
flock -u 9
make_icon
build_game
pack_zip
if [ "${3:-}" = wine ]; then
    quiet "$OUT/game-build.log" cmake --build "$OUT/game" -j "$JOBS" --target zarnok_replaycheck zarnok_savekill zarnok_consolectl
    make_wine_template
fi
exit 0
