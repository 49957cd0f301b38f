#!/usr/bin/env python3
"""Pointer-to-picture latency of the real game under Xvfb: the time from the pointer moved
(XTest, from this process) to the crosshair shown at its new place in the window's pixels.

In a game (or in the main menu, whose pointer Allegro draws; pacing on when asked, scale 2
unless told), the pointer jumps between two places at random moments; after each jump the window's pixels where the
crosshair must appear are read (XGetImage of a small box) as fast as the X server answers
until the crosshair's own colours stand there. The probe's own step is reported as the
resolution. The moves come 40-90 ms apart, at random phases to the game's ticks.

Usage: scripts/latency_figure.py BUILD_DIR [--pacing] [--menu] [--samples N] [--scale S]
"""
import argparse
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game  # noqa: E402
from journey import Datafile, Texts, english_menu, request_dump, xinput  # noqa: E402
from measure import PixelProbe  # noqa: E402

OBJ_POINTER = 88
POINTER_FOCUS = 20


class Probe(PixelProbe):
    """Reads a box of the screen's pixels at once on the probe's own connection; the pointer is
    moved through XTest by journey's XInput."""

    def shows(self, box, points):
        """Whether every (x, y, rgb) of points (screen coordinates) is in the box's pixels."""
        bx, by, bw, bh = box
        img = self.x.XGetImage(self.dpy, self.root, bx, by, bw, bh, 0xFFFFFFFF, 2)  # ZPixmap
        ok = True
        for px, py, rgb in points:
            p = self.x.XGetPixel(img, px - bx, py - by)
            if ((p >> 16) & 255, (p >> 8) & 255, p & 255) != rgb:
                ok = False
                break
        self.x.XDestroyImage(img)
        return ok


def crosshair_points(data, scale):
    """A few opaque pixels of the crosshair spread over it, as (dx, dy, index) from the focus."""
    w, h, rows = data.bitmaps[OBJ_POINTER]
    opaque = [(x, y, rows[y][x]) for y in range(h) for x in range(w) if rows[y][x] != 0]
    if not opaque:
        raise RuntimeError("the pointer sprite has no opaque pixel")
    step = max(1, len(opaque) // 6)
    return [(x - POINTER_FOCUS, y - POINTER_FOCUS, c) for x, y, c in opaque[::step]]


def measure(g, data, scale, samples, places):
    ox, oy = g.offset
    marks = crosshair_points(data, scale)

    def expected(place):
        gx, gy = place
        pts = [(ox + (gx + dx) * scale + scale // 2, oy + (gy + dy) * scale + scale // 2,
                data.rgb(c)) for dx, dy, c in marks]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1), pts

    looks = [expected(p) for p in places]
    probe = Probe(g.display)
    pointer = xinput(g)
    delays, steps, missed = [], [], 0
    at = 0
    try:
        pointer.move(ox + places[0][0] * scale, oy + places[0][1] * scale)
        time.sleep(0.3)
        while len(delays) < samples:
            at = 1 - at
            gx, gy = places[at]
            box, pts = looks[at]
            time.sleep(random.uniform(0.04, 0.09))
            t0 = time.monotonic()
            pointer.move(ox + gx * scale, oy + gy * scale)
            seen = None
            n = 0
            while time.monotonic() - t0 < 0.5:
                n += 1
                if probe.shows(box, pts):
                    seen = time.monotonic()
                    break
            if seen is None:
                missed += 1
                if missed > samples:
                    raise RuntimeError("the crosshair was not seen where the pointer went")
                continue
            delays.append((seen - t0) * 1000)
            steps.append((seen - t0) * 1000 / n)
    finally:
        probe.close()
    return delays, statistics.median(steps), missed


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def latency(build, samples, scale, menu=False):
    """Pointer-to-picture delays (ms) in a game or the menu: (delays, probe step, moves missed)."""
    data = Datafile(build, objects=(OBJ_POINTER,))
    with Game(build, windowed=True, sound=False, screen=(1920, 1080),
              scale=scale) as g, Texts(build) as texts:
        english_menu(g, data, texts)
        if menu:
            places = [(180, 300), (460, 420)]  # inside the menu's pointer range
        else:
            g.key("1")  # a game on the default difficulty
            request_dump(g, timeout=20)
            places = [(200, 140), (440, 140)]  # the sky
        result = measure(g, data, scale, samples, places)
        running = g.running()
        g.key("Escape")
    if not running:
        raise RuntimeError("the game did not run through the measurement")
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build")
    ap.add_argument("--pacing", action="store_true")
    ap.add_argument("--menu", action="store_true", help="in the main menu instead of a game")
    ap.add_argument("--samples", type=int, default=100)
    ap.add_argument("--scale", type=int, default=2)
    args = ap.parse_args()
    os.environ["ZARNOK_E2E_PACING"] = "1" if args.pacing else "0"
    delays, step, missed = latency(args.build, args.samples, args.scale, args.menu)
    print("%s %s pacing=%s scale %d: pointer to picture median %.1f ms, p90 %.1f ms, min %.1f, "
          "max %.1f over %d moves (%d not seen; probe step %.2f ms; load %.1f)"
          % (args.build, "menu" if args.menu else "game", "on" if args.pacing else "off", args.scale, statistics.median(delays),
             percentile(delays, 90), min(delays), max(delays), len(delays), missed, step,
             os.getloadavg()[0]))


if __name__ == "__main__":
    main()
