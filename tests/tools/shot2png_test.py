#!/usr/bin/env python3
"""shot2png: indices survive the round trip, the palette is the game's, bad input is refused."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from indexed_png import read_indexed_png  # noqa: E402

tool, datafile = sys.argv[1], sys.argv[2]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


with tempfile.TemporaryDirectory() as d:
    raw = bytes((x * 7 + y * 3) % 256 for y in range(480) for x in range(640))
    shot = os.path.join(d, "shot.raw")
    with open(shot, "wb") as f:
        f.write(raw)
    out = os.path.join(d, "out.png")
    r = subprocess.run([tool, shot, datafile, out], capture_output=True, text=True)
    check(r.returncode == 0, f"conversion failed: {r.stderr}")
    w, h, pal, rows = read_indexed_png(out)
    check((w, h) == (640, 480), f"size {w}x{h}")
    check(b"".join(rows) == raw, "indices changed")
    check(len(pal) == 256, f"{len(pal)} palette entries")
    # 6-bit components spread over 0..255: the low two bits repeat the top two
    check(all(((c >> 2) << 2 | (c >> 6)) == c for rgb in pal for c in rgb), "palette not 6-bit")
    check(len(set(pal)) > 16, "palette looks empty")

    # defaults: shot.raw and ZRNKDAT2.DAT in the working directory, shot.png written there
    os.symlink(os.path.abspath(datafile), os.path.join(d, "ZRNKDAT2.DAT"))
    r = subprocess.run([tool], cwd=d, capture_output=True, text=True)
    check(r.returncode == 0 and os.path.exists(os.path.join(d, "shot.png")), "defaults")

    # a shot of the wrong size, a missing file and a file that is no datafile are refused
    short = os.path.join(d, "short.raw")
    with open(short, "wb") as f:
        f.write(raw[:1000])
    for args, what in (([short, datafile, os.path.join(d, "a.png")], "short shot"),
                       ([shot + "x", datafile, os.path.join(d, "b.png")], "missing shot"),
                       ([shot, shot, os.path.join(d, "c.png")], "not a datafile")):
        r = subprocess.run([tool] + args, capture_output=True, text=True)
        check(r.returncode == 1 and not os.path.exists(args[2]) and r.stderr, what)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
