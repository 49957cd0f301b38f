#!/usr/bin/env python3
"""CPU the real game takes under Xvfb, per place, read from /proc (schedstat's time on a CPU,
or utime + stime where there is none):

  - the game's main thread in the main menu, the pointer moved now and then;
  - the main thread in a busy wave: hard difficulty, the automatic player shooting for a
    while, then both buttons held while the crosshair sweeps the sky;
  - the main thread while another window has the focus (in a game);
  - the X server (the private Xvfb) over the same busy-wave span.

Pacing is set through allegro.cfg as the e2e harness does (ZARNOK_E2E_PACING=1); a build that
does not know the setting ignores it. The X screen is 1920x1080, the window at scale 2 unless
told otherwise.

Usage: scripts/cpu_figures.py BUILD_DIR [--pacing] [--seconds N] [--scale S]
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from focus import OtherWindow  # noqa: E402
from harness import Game  # noqa: E402
from journey import (Datafile, Player, Texts, english_menu, fire_sweeping,  # noqa: E402
                     request_dump)

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(path):
    # A thread's schedstat counts its time on a CPU in nanoseconds, where stat counts ticks.
    try:
        with open(path[:-len("stat")] + "schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (FileNotFoundError, ValueError):
        pass
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def main_thread(g):
    return "/proc/%d/task/%d/stat" % (g.proc.pid, g.proc.pid)


def share(path, span, during):
    c0, t0 = cpu_seconds(path), time.monotonic()
    during(span)
    return 100.0 * (cpu_seconds(path) - c0) / (time.monotonic() - t0)


def shares(paths, span, during):
    c0, t0 = [cpu_seconds(p) for p in paths], time.monotonic()
    during(span)
    wall = time.monotonic() - t0
    return [100.0 * (cpu_seconds(p) - c) / wall for p, c in zip(paths, c0)]


def measure(build, seconds, scale):
    """The main thread's share of a core in the menu, in a busy wave and switched away, and the
    X server's during the wave: (menu, busy, away, xserver), in per cent."""
    data = Datafile(build)
    with Game(build, windowed=True, sound="file", screen=(1920, 1080),
              scale=scale) as g, Texts(build) as texts:
        ox, oy = g.offset
        english_menu(g, data, texts)

        def menu(span):
            end = time.monotonic() + span
            y = 280
            while time.monotonic() < end:
                y = 280 if y > 420 else y + 30
                g._x("xdotool", "mousemove", str(320 + ox), str(y + oy), "sleep", "1")

        menu_cpu = share(main_thread(g), seconds, menu)

        g.key("2", "2")  # hard
        g.key("1")
        request_dump(g, timeout=20)
        player = Player(g, data, cannons=(1,), bombs=False)
        end = time.time() + 15
        while time.time() < end:
            player.step()

        xserver = "/proc/%d/stat" % g.xvfb.pid
        busy_cpu, x_cpu = shares([main_thread(g), xserver], seconds,
                                 lambda span: fire_sweeping(g, span))

        game_window = g.wait_window()
        away = OtherWindow(g)
        away.focus()
        time.sleep(1.0)
        away_cpu = share(main_thread(g), seconds, time.sleep)
        g._x("xdotool", "windowfocus", "--sync", game_window)
        away.close()
        running = g.running()
        g.key("Escape")
    if not running:
        raise RuntimeError("the game did not run through the measurement")
    return menu_cpu, busy_cpu, away_cpu, x_cpu


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build")
    ap.add_argument("--pacing", action="store_true")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--scale", type=int, default=2)
    args = ap.parse_args()
    os.environ["ZARNOK_E2E_PACING"] = "1" if args.pacing else "0"
    menu_cpu, busy_cpu, away_cpu, x_cpu = measure(args.build, args.seconds, args.scale)
    print("%s pacing=%s scale %d: main thread %% of a core: menu %.1f, busy hard wave %.1f, away %.1f; "
          "X server during the wave %.1f" % (args.build, "on" if args.pacing else "off", args.scale,
                                             menu_cpu, busy_cpu, away_cpu, x_cpu))


if __name__ == "__main__":
    main()
