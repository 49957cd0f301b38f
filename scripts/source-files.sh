#!/bin/sh
# Lists the files of the source tree, one a line: those under version control and new ones git
# does not ignore; outside a git checkout (an unpacked tarball) every file but the build's.
cd "$(dirname "$0")/.." || exit 1
# An unpacked tarball may sit inside some other checkout: only our own top level counts.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files --cached --others --exclude-standard | while IFS= read -r f; do
        [ -f "$f" ] && printf '%s\n' "$f"
    done
else
    # Left out: build directories and what a package build leaves in debian/.
    find . -type f ! -path './build*' ! -path './run/*' ! -path './.git/*' ! -path './obj-*' \
        ! -path './debian/zarnok/*' ! -path './debian/.debhelper/*' ! -path './debian/tmp/*' \
        ! -path './debian/debhelper-build-stamp' ! -path './debian/files' \
        ! -path './debian/*.substvars' ! -path './debian/*.debhelper.log' \
        ! -name '*.o' ! -path '*/__pycache__/*' | sed 's|^\./||' | LC_ALL=C sort
fi
