#!/usr/bin/env python3
"""Zarnok beside another Allegro 4 game from Debian (alex4 by default, a keyboard platformer),
in one run, alternating, ROUNDS times each, so that the machine's load falls on both alike. The
other game is only a yardstick: it is started and timed from outside, nothing of it is read.

For each game, each round, under its own Xvfb 1920x1080 with sound into an ALSA file sink:
  - start-up: CPU of all its threads from its start to its first picture, the window's content
    no longer of one colour (a few rows of the screen read about every millisecond);
  - key to picture: a key that changes the menu (Zarnok: 2, the difficulty line; alex4: Down
    and Up, its arrow) pressed through XTest, the time until the box it changes differs;
  - the main thread's share of a core in the menu, in a busy game and switched away (Zarnok as
    scripts/cpu_figures.py measures them; alex4 in its first level, Right held and Alt, jump,
    pressed twice a second, and with another window focused);
  - Zarnok only: pointer to picture in a game (scripts/latency_figure.py's crosshair probe);
    alex4 draws no pointer, so that figure has no counterpart for it.
Zarnok runs paced at scale 2 (1280x960); alex4 in its own 640x480 window.

Usage: scripts/side_by_side_figures.py BUILD_DIR [--other /usr/games/alex4] [--rounds N]
"""
import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import cpu_figures  # noqa: E402
import latency_figure  # noqa: E402
from focus import OtherWindow  # noqa: E402
from harness import Game  # noqa: E402
from journey import Datafile, Texts, english_menu, xinput  # noqa: E402
from measure import PixelProbe  # noqa: E402
from startup_cpu import cpu_ns  # noqa: E402

SCALE = 2
SECONDS = 10
KEY_SAMPLES = 30
GAP = 0.25


class Boxes(PixelProbe):
    """Whole boxes of the screen's pixels as bytes, one XGetImage each."""

    def box(self, x, y, w, h):
        img = self.x.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        # XImage: width, height, xoffset, format (ints), then data; bytes_per_line at 44.
        data = ctypes.c_void_p.from_address(img + 16).value
        per_line = ctypes.c_int.from_address(img + 44).value
        raw = ctypes.string_at(data, per_line * h)
        self.x.XDestroyImage(img)
        return raw


def first_picture_cpu(g, start, width):
    """Starts the game and returns its CPU (ms, all threads) when the screen's rows over the
    window first hold more than one colour."""
    probe = Boxes(g.display)
    try:
        proc = start()
        t0 = time.monotonic()
        while True:
            rows = [probe.box(0, y, width, 1) for y in (60, 200, 300, 420)]
            if len({row[i:i + 4] for row in rows for i in range(0, len(row), 16)}) > 1:
                return cpu_ns(proc.pid) / 1e6
            if time.monotonic() - t0 > 60:
                raise RuntimeError("no picture within 60 s")
    finally:
        probe.close()


def key_latency(display, press, box, samples):
    """Milliseconds from each key press (press(i) sends it) to the box's pixels changing."""
    probe = Boxes(display)
    delays = []
    try:
        for i in range(samples):
            time.sleep(GAP)
            before = probe.box(*box)
            t0 = time.monotonic()
            press(i)
            while time.monotonic() - t0 < 1.0:
                if probe.box(*box) != before:
                    delays.append((time.monotonic() - t0) * 1000)
                    break
    finally:
        probe.close()
    return delays


def main_thread_share(pid, span, during):
    path = "/proc/%d/task/%d/stat" % (pid, pid)
    return cpu_figures.share(path, span, during)


def zarnok_round(build, data):
    row = {}
    with Game(build, windowed=True, sound="file", start=False, screen=(1920, 1080),
              scale=SCALE) as g:
        row["start"] = first_picture_cpu(g, g.start, 640 * SCALE)
    with Game(build, windowed=True, sound="file", screen=(1920, 1080), scale=SCALE) as g, \
            Texts(build) as texts:
        english_menu(g, data, texts)
        xi = xinput(g)
        # The difficulty line, which key 2 changes.
        box = (220 * SCALE, 298 * SCALE, 200 * SCALE, 24 * SCALE)
        row["key"] = key_latency(g.display, lambda i: xi.tap("2"), box, KEY_SAMPLES)
        g.key("2")  # back to the difficulty it had
    delays, _, _ = latency_figure.latency(build, 50, SCALE)
    row["pointer"] = delays
    row["menu"], row["busy"], row["away"], _ = cpu_figures.measure(build, SECONDS, SCALE)
    return row


def other_round(build, other):
    row = {}
    # The harness's X server and folder; the game's own files go to that folder as its HOME.
    with Game(build, windowed=True, sound="file", start=False, screen=(1920, 1080)) as g:
        env = dict(g.env(), HOME=g.workdir)

        def start():
            g.proc = subprocess.Popen([other], cwd=g.workdir, env=env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      start_new_session=True)
            return g.proc

        g._x("xdotool", "mousemove", "300", "300")  # the focus follows the pointer
        row["start"] = first_picture_cpu(g, start, 640)
        g.offset, g.scale = (0, 0), 1
        xi = xinput(g)
        time.sleep(3)
        xi.tap("Escape")  # past the story, to the menu
        time.sleep(2)

        def menu(span):
            end = time.monotonic() + span
            y = 280
            while time.monotonic() < end:
                y = 280 if y > 420 else y + 30
                g._x("xdotool", "mousemove", "320", str(y), "sleep", "1")

        # The menu's arrow, which Down and Up move.
        row["key"] = key_latency(g.display, lambda i: xi.tap("Down" if i % 2 == 0 else "Up"),
                                 (110, 230, 70, 190), KEY_SAMPLES)
        g._x("xdotool", "mousemove", "300", "300")
        row["menu"] = main_thread_share(g.proc.pid, SECONDS, menu)
        xi.tap("Return")  # the first level
        time.sleep(3)

        def busy(span):
            end = time.monotonic() + span
            xi.key("Right", True)
            try:
                while time.monotonic() < end:
                    xi.tap("Alt_L")
                    time.sleep(0.5)
            finally:
                xi.key("Right", False)

        row["busy"] = main_thread_share(g.proc.pid, SECONDS, busy)
        away = OtherWindow(g)
        away.focus()
        time.sleep(1.0)
        row["away"] = main_thread_share(g.proc.pid, SECONDS, time.sleep)
        away.close()
        if g.proc.poll() is not None:
            raise RuntimeError("%s did not run through the measurement" % other)
    return row


def summary(rows, name):
    if name not in rows[0]:
        return "—"
    if isinstance(rows[0][name], list):
        values = [v for r in rows for v in r[name]]
        if not values:
            return "none seen"
        return "median %.1f, p90 %.1f ms (%d)" % (statistics.median(values),
                                                  latency_figure.percentile(values, 90),
                                                  len(values))
    values = [r[name] for r in rows]
    unit = " ms" if name == "start" else " %"
    return "%.1f%s (%s)" % (statistics.median(values), unit,
                            ", ".join("%.1f" % v for v in values))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build")
    ap.add_argument("--other", default="/usr/games/alex4")
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    if not os.path.exists(args.other):
        sys.exit("%s is not installed (Debian's package alex4: apt-get install alex4)" % args.other)
    os.environ["ZARNOK_E2E_PACING"] = "1"
    data = Datafile(args.build)
    zarnok, other = [], []
    loads = []
    for _ in range(args.rounds):
        zarnok.append(zarnok_round(args.build, data))
        loads.append(os.getloadavg()[0])
        other.append(other_round(args.build, args.other))
        loads.append(os.getloadavg()[0])
    name = os.path.basename(args.other)
    print("%d rounds, alternating; load %.1f to %.1f" % (args.rounds, min(loads), max(loads)))
    print("| figure | Zarnok | %s |" % name)
    print("|---|---|---|")
    for label, key in (("pointer to picture, in a game", "pointer"),
                       ("key to picture, in the menu", "key"),
                       ("CPU from start to first picture", "start"),
                       ("main thread, menu", "menu"),
                       ("main thread, busy game", "busy"),
                       ("main thread, switched away", "away")):
        print("| %s | %s | %s |" % (label, summary(zarnok, key), summary(other, key)))


if __name__ == "__main__":
    main()
