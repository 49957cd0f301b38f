#!/usr/bin/env bash
# make cross-test: the same game on other machines and compilers.
#   cross-test.sh HOST_BUILD OUT_DIR
# HOST_BUILD is the ordinary amd64 build (its datafile, record_long_games, zarnok_replaycheck
# and unit tests built). Into OUT_DIR go, each in a folder of its own and all at once:
#   arm64, armhf, i386   Debian's cross compilers and Debian's default flags, against sysroots of
#                        Debian's packages (scripts/cross-sysroot.sh), run under qemu-user (i386
#                        on the amd64 kernel itself where it can)
#   amd64-native         GCC with -O3 -march=native
#   amd64-clang          clang, as the project builds
# The host build records the long games (tests/support/long_games.h) into OUT_DIR/long; every
# build then runs the whole unit suite (in shards, side by side), replays the golden recordings
# and the long games, and the two native builds build their own datafile, which must be the same
# bytes as the host's. The table goes to OUT_DIR/results/report.md. Builds stay in OUT_DIR, so a
# second run rebuilds only what changed; the sysroots, the same for every clone, are made once
# into the user's cache (ZARNOK_CROSS_CACHE moves them).
# CROSS_JOBS: compile jobs a build when no make jobserver is shared (default: the number of
# cores; builds hold back while the load is above it). CROSS_BUILDS: the builds to make,
# default all five.
set -eu
SRC=$(cd "$(dirname "$0")/.." && pwd)
HOST=$(realpath "${1:?usage: cross-test.sh HOST_BUILD OUT_DIR}")
OUT=$(realpath -m "${2:?usage: cross-test.sh HOST_BUILD OUT_DIR}")
CORES=$(nproc)
JOBS=${CROSS_JOBS:-$CORES}
BUILDS=(${CROSS_BUILDS:-arm64 armhf i386 amd64-native amd64-clang})
DAT=$HOST/ZRNKDAT2.DAT
GOLDEN=("$SRC"/tests/replays/golden/*.zrp)
RES=$OUT/results # logs and figures of this run, one set of files a build
SYSROOTS=${ZARNOK_CROSS_CACHE:-${XDG_CACHE_HOME:-${HOME:-$OUT}/.cache}/zarnok/cross}
mkdir -p "$RES"
START=$(date +%s)

for f in "$DAT" "$HOST/tests/zarnok_unit" "$HOST/tests/replays/record_long_games" \
  "$HOST/tests/windows/zarnok_replaycheck"; do
  [ -e "$f" ] || { echo "cross-test: $f is missing; build $HOST first" >&2; exit 1; }
done

# What Debian's package build passes to the compiler for ARCH, without the debug information
# (which changes no code and costs time).
debian_flags() {
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_HOST_ARCH=$1 dpkg-buildflags --export=sh)"
  echo "-DCMAKE_BUILD_TYPE=None"
  echo "-DCMAKE_C_FLAGS=${CFLAGS//-g /} $CPPFLAGS"
  echo "-DCMAKE_CXX_FLAGS=${CXXFLAGS//-g /} $CPPFLAGS"
  echo "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS"
}

# Configures and builds one build; RES/NAME.run says how its programs are started (the emulator
# or loader, if any, one word a line).
build() {
  local name=$1 dir=$OUT/$1 log=$RES/$1 targets=(zarnok_unit zarnok_replaycheck) run=() args=()
  case $name in
    arm64 | armhf | i386)
      local toolchain qemu
      case $name in
        arm64) toolchain=aarch64-linux-gnu qemu=qemu-aarch64-static ;;
        armhf) toolchain=arm-linux-gnueabihf qemu=qemu-arm-static ;;
        i386) toolchain=i686-linux-gnu qemu=qemu-i386-static ;;
      esac
      local sysroot=$SYSROOTS/sysroot-$name
      # Clones running at once share the cache: one makes a sysroot at a time.
      mkdir -p "$SYSROOTS"
      (flock 9 && "$SRC/scripts/cross-sysroot.sh" "$name" "$sysroot") 9>"$sysroot.lock" || return 1
      mapfile -t args < <(debian_flags "$name")
      args+=("-DCMAKE_TOOLCHAIN_FILE=$SRC/cmake/cross/$toolchain.cmake"
             "-DZARNOK_SYSROOT=$sysroot" "-DZARNOK_PREBUILT_DATAFILE=$DAT")
      run=("$qemu" -L "$sysroot")
      # An amd64 kernel runs 32-bit x86 programs itself: the real CPU at full speed, with the
      # sysroot's loader and libraries. (qemu-i386 also crashes in a signal handler run after
      # another thread raised a signal, which the quit-signal tests do.)
      local loader=$sysroot/lib/ld-linux.so.2
      if [ "$name" = i386 ] && "$loader" --help >/dev/null 2>&1; then
        run=("$loader" --library-path
             "$sysroot/lib/i386-linux-gnu:$sysroot/usr/lib/i386-linux-gnu")
      fi
      ;;
    amd64-native)
      args=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -march=native -DNDEBUG"
            "-DCMAKE_C_FLAGS_RELEASE=-O3 -march=native -DNDEBUG")
      targets+=(datafile)
      ;;
    amd64-clang)
      args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
            "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
            "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
      targets+=(datafile)
      ;;
    *) echo "cross-test: no build called $name" >&2; return 1 ;;
  esac
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' \
    "$dir/CMakeCache.txt"; then rm -rf "$dir"; fi
  # CMake asks the compiler for its own include folders without ccache's relative paths (made
  # relative, a sysroot's were read wrongly, and GCC then took the sysroot's C headers before the
  # C++ ones); the compiles themselves use them, so clones share the cache.
  # (-U: folders configured by older versions of this script name a project include now gone.)
  CCACHE_BASEDIR="" cmake -G "Unix Makefiles" -S "$SRC" -B "$dir" -UCMAKE_PROJECT_INCLUDE "${args[@]}" \
    >"$log.configure.log" 2>&1 || { tail -n 20 "$log.configure.log"; return 1; }
  # Under make test the builds take their jobs from make's shared pool; alone, JOBS each.
  local jobs=(-j "$JOBS" -l "$JOBS")
  [[ "${MAKEFLAGS:-}" == *jobserver* ]] && jobs=()
  nice cmake --build "$dir" --target "${targets[@]}" -- "${jobs[@]}" >"$log.build.log" 2>&1 ||
    { grep -m 20 -B 2 -A 8 -E 'error|Error' "$log.build.log"; return 1; }
  : >"$log.run" # empty: started directly
  [ ${#run[@]} -eq 0 ] || printf '%s\n' "${run[@]}" >"$log.run"
}

# The whole unit suite in SHARDS processes side by side; writes "passed/all" (and how many were
# skipped) or what broke.
unit_suite() {
  local dir=$1 shards=$2 out=$3 i rc=0 passed=0 all=0 skipped=0 n
  shift 3
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$@" "$dir/tests/zarnok_unit" \
      --gtest_brief=1 >"$out.$i" 2>&1 &
  done
  for ((i = 0; i < shards; i++)); do wait -n || rc=1; done
  for ((i = 0; i < shards; i++)); do
    n=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran.*/\1/p' "$out.$i")
    [ -n "$n" ] || { echo "crashed" >"$out"; return 1; }
    all=$((all + n))
    passed=$((passed + $(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$out.$i" | head -1)))
    n=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' "$out.$i" | head -1)
    skipped=$((skipped + ${n:-0}))
  done
  cat "$out".[0-9]* | grep -E '^\[  FAILED  \] [A-Za-z]' | sort -u >"$out.failed" || true
  if [ $skipped -gt 0 ]; then echo "$passed/$all ($skipped skipped)"; else echo "$passed/$all"; fi >"$out"
  [ "$rc" -eq 0 ] && [ $((passed + skipped)) -eq "$all" ]
}

# replays DIR OUT [EMULATOR...] -- FILES: replays FILES in the build DIR; writes "good/all".
replays() {
  local dir=$1 out=$2 rc=0 all
  shift 2
  local -a run=()
  while [ "$1" != -- ]; do run+=("$1"); shift; done
  shift
  all=$#
  "${run[@]}" "$dir/tests/windows/zarnok_replaycheck" "$dir/ZRNKDAT2.DAT" "$@" >"$out.log" 2>&1 || rc=1
  echo "$(grep -c ': score ' "$out.log")/$all" >"$out"
  [ $rc -eq 0 ] && [ "$(cat "$out")" = "$all/$all" ]
}

# cpu NAME COMMAND...: runs COMMAND, adding "NAME=CPU-seconds" (user and system, of COMMAND and all
# it started) to the list in $cpu_list.
cpu() {
  local name=$1 rc=0
  shift
  ( "$@"; rc=$?; times >"$res.times"; exit $rc ) || rc=$?
  cpu_list+=" $name=$(awk '{ for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } }
    END { printf "%.0f", s }' "$res.times")"
  return $rc
}

# One build from start to end; its results land in OUT/NAME.*.
one() {
  local name=$1 dir=$OUT/$1 res=$RES/$1 t0 rc=0 shards=3 cpu_list=""
  t0=$(date +%s)
  rm -f "$res".*
  if [ "$name" = amd64 ]; then
    dir=$HOST
    : >"$res.run"
  else
    cpu build build "$name" >"$res.log" 2>&1 || { echo "build failed" >"$res.unit"; return 1; }
  fi
  local -a run
  mapfile -t run <"$res.run"
  # The emulated suites are the longest, so they get more shards, but never more than the cores:
  # on a small machine more processes only crowd each other. The runs go niced, as the builds:
  # beside them the end-to-end tests' games wait on the clock.
  [[ ${run[0]:-} == qemu-* ]] && shards=6
  [ "$shards" -le "$CORES" ] || shards=$CORES
  local -a niced=(nice "${run[@]}")
  cpu unit unit_suite "$dir" "$shards" "$res.unit" "${niced[@]}" || rc=1
  cpu golden replays "$dir" "$res.golden" "${niced[@]}" -- "${GOLDEN[@]}" || rc=1
  cpu long replays "$dir" "$res.long" "${niced[@]}" -- "$OUT"/long/*.zrp || rc=1
  if [ -f "$dir/ZRNKDAT2.DAT" ] && [ "$dir" != "$HOST" ] && [ ${#run[@]} -eq 0 ]; then
    if cmp -s "$dir/ZRNKDAT2.DAT" "$DAT"; then echo "built, same bytes" >"$res.datafile"
    else echo "built, DIFFERS" >"$res.datafile"; rc=1; fi
  fi
  echo $(($(date +%s) - t0)) >"$res.seconds"
  echo "${cpu_list# }" >"$res.cpu"
  return $rc
}

# The host records the long games first, in this run; every build replays them.
rm -rf "$OUT/long" && mkdir -p "$OUT/long"
"$HOST/tests/replays/record_long_games" "$OUT/long" >"$RES/long.log"
tail -n 1 "$RES/long.log"

pids=()
for b in amd64 "${BUILDS[@]}"; do
  one "$b" &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

val() { if [ -s "$RES/$1" ]; then cat "$RES/$1"; else echo "${2:--}"; fi; }
{
  echo "| Build | Unit tests | Golden replays | Long games | Datafile | Seconds | CPU seconds |"
  echo "|---|---|---|---|---|---|---|"
  for b in amd64 "${BUILDS[@]}"; do
    df=$(val "$b.datafile" "host's")
    [ "$b" = amd64 ] && df="built (reference)"
    echo "| $b | $(val "$b.unit") | $(val "$b.golden") | $(val "$b.long") | $df | $(val "$b.seconds") | $(val "$b.cpu") |"
  done
  echo
  echo "$(tail -n 1 "$RES/long.log"); make cross-test took $(($(date +%s) - START)) s"
} >"$RES/report.md"
cat "$RES/report.md"
if [ $status -ne 0 ]; then
  for b in amd64 "${BUILDS[@]}"; do
    [ -s "$RES/$b.unit.failed" ] && { echo "$b: failed unit tests:"; cat "$RES/$b.unit.failed"; }
    for k in golden long; do
      [ -f "$RES/$b.$k.log" ] && grep -v ': score ' "$RES/$b.$k.log" | head -n 5 | sed "s/^/$b: /"
    done
    [ -s "$RES/$b.log" ] && { echo "$b: build log:"; tail -n 20 "$RES/$b.log"; }
  done
  echo "cross-test: some builds differ (logs in $RES/)" >&2
fi
exit $status
