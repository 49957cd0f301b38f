#!/usr/bin/env python3
"""CPU the real game spends from its start to its first picture (the language screen), under
Xvfb, with sound into an ALSA file sink (so the music is loaded as the player's game loads it)
and pacing on: the time on a CPU of every thread of the process (/proc/PID/task/*/schedstat,
nanoseconds) when the screen probe first sees the language screen. The probe looks about every
millisecond; the game waits idly once the screen is up.

Usage: scripts/startup_cpu.py BUILD_DIR [--runs N]
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game  # noqa: E402
from journey import Datafile  # noqa: E402
from measure import PixelProbe  # noqa: E402

SCALE = 2


def language_screen_shown(probe, white):
    """The white of the language screen's three known places, in window pixels at SCALE."""
    return all(probe.rgb(x * SCALE, y * SCALE) == white
               for x, y in ((320, 169), (279, 200), (320, 370)))


def cpu_ns(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def one_start(build, white):
    with Game(build, windowed=True, sound="file", start=False, screen=(1920, 1080),
              scale=SCALE) as g:
        probe = PixelProbe(g.display)
        t0 = time.monotonic()
        g.start()
        try:
            while not language_screen_shown(probe, white):
                if time.monotonic() - t0 > 60:
                    raise RuntimeError("no language screen within 60 s")
            return cpu_ns(g.proc.pid) / 1e6, (time.monotonic() - t0) * 1000
        finally:
            probe.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build", nargs="+")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    os.environ["ZARNOK_E2E_PACING"] = "1"
    white = {b: Datafile(b).rgb(15) for b in args.build}
    cpu = {b: [] for b in args.build}
    wall = {b: [] for b in args.build}
    for _ in range(args.runs):
        for b in args.build:  # alternating, so that the machine's load falls on each alike
            c, w = one_start(b, white[b])
            cpu[b].append(c)
            wall[b].append(w)
    for b in args.build:
        print("%s: start to first picture: CPU median %.0f ms (min %.0f, max %.0f), wall median "
              "%.0f ms over %d runs (load %.1f)" % (b, statistics.median(cpu[b]), min(cpu[b]),
                                                   max(cpu[b]), statistics.median(wall[b]),
                                                   args.runs, os.getloadavg()[0]))


if __name__ == "__main__":
    main()
