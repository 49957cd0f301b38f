#!/bin/sh
# Lists the files of the source tree, one a line: those under version control and new ones git
# does not ignore; outside a git checkout (an unpacked tarball) every file but the build's.
cd "$(dirname "$0")/.." || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard | while IFS= read -r f; do
        [ -f "$f" ] && printf '%s\n' "$f"
    done
else
    find . -type f ! -path './build*' ! -path './run/*' ! -path './.git/*' \
        ! -name '*.o' ! -path '*/__pycache__/*' | sed 's|^\./||' | LC_ALL=C sort
fi
