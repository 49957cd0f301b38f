#!/usr/bin/env python3
"""Figures a player or packager cares about, measured on the real game under Xvfb:

  - the size of the datafile;
  - the time from starting the program to the language screen on the screen (screen captures
    polled as fast as they can be taken; the probe interval is reported as the resolution);
  - peak memory (VmHWM of /proc/PID/status) of a game that has been played for a while with
    music and effects playing into an ALSA file sink;
  - frames drawn per second in a busy wave: hard difficulty, up to seven saucers in flight,
    bombs falling, both buttons held while the crosshair sweeps the sky. The frames are counted
    by build/fpscount.so, preloaded into the unchanged game (it counts the game screen's
    show_mouse(backbuffer) calls, one per frame); no F12 dumps are taken while counting.

Usage: scripts/measure.py [BUILD_DIR] [--runs N]   (make figures runs it on build/)
"""
import argparse
import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game  # noqa: E402
from journey import (Datafile, Player, Texts, english_menu, fire_sweeping,  # noqa: E402
                     leave_after_game, request_dump)


class PixelProbe:
    """Reads single pixels of the X screen through Xlib (ctypes), in about a millisecond: a
    screen capture by ImageMagick takes long enough to blur the start-up time."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display %s" % display)
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def rgb(self, x, y):
        img = self.x.XGetImage(self.dpy, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        p = self.x.XGetPixel(img, 0, 0)
        self.x.XDestroyImage(img)
        return (p >> 16) & 255, (p >> 8) & 255, p & 255

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def language_screen_shown(probe, white):
    return all(probe.rgb(x, y) == white for x, y in ((320, 169), (279, 200), (320, 370)))


def start_time(build, data, runs):
    results, probes = [], []
    for _ in range(runs):
        with Game(build, windowed=True, sound=False, start=False) as g:
            probe = PixelProbe(g.display)
            t0 = time.monotonic()
            g.start()
            while True:
                p0 = time.monotonic()
                shown = language_screen_shown(probe, data.rgb(15))
                probes.append(time.monotonic() - p0)
                if shown:
                    results.append(time.monotonic() - t0)
                    break
                if time.monotonic() - t0 > 60:
                    raise RuntimeError("no language screen within 60 s")
            probe.close()
            g.quit(timeout=60)
    return results, statistics.median(probes)


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def frames(path):
    try:
        with open(path) as f:
            return [tuple(float(v) for v in line.split()) for line in f if line.strip()]
    except FileNotFoundError:
        return []


def busy_wave(build, data, play_seconds, count_seconds):
    fps_log = "/tmp/zarnok-fps-%d.txt" % os.getpid()
    if os.path.exists(fps_log):
        os.remove(fps_log)
    env = {"LD_PRELOAD": os.path.join(os.path.abspath(build), "fpscount.so"),
           "ZARNOK_FPS_LOG": fps_log}
    with Game(build, windowed=True, sound="file", extra_env=env) as g, Texts(build) as texts:
        english_menu(g, data, texts)
        g.key("2", "2")  # hard
        g.key("1")
        request_dump(g, timeout=20)
        player = Player(g, data, cannons=(1,), bombs=False)
        end = time.time() + play_seconds
        while time.time() < end:
            player.step()
        # Counting: no dumps now, both buttons held, the crosshair sweeping the sky.
        start = frames(fps_log)[-1:]
        fire_sweeping(g, count_seconds)
        end_rows = frames(fps_log)
        hwm = status_kib(g.proc.pid, "VmHWM")
        rss = status_kib(g.proc.pid, "VmRSS")
        running = g.running()
        music = any(e.startswith("a) DUMB plyr:") for e in g.log_lines())
        g.key("Escape")
        leave_after_game(g, timeout=90)
    os.remove(fps_log)
    if not running or not start or not end_rows:
        raise RuntimeError("the game did not run through the measurement")
    (t1, n1), (t2, n2) = start[0], end_rows[-1]
    return (n2 - n1) / (t2 - t1), t2 - t1, hwm, rss, player.shots, music


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    build = args.build
    data = Datafile(build)
    size = os.path.getsize(os.path.join(build, "ZRNKDAT2.DAT"))
    print("datafile ZRNKDAT2.DAT: %d bytes (%.1f KiB)" % (size, size / 1024))
    times, probe = start_time(build, data, args.runs)
    print("start to language screen: median %.2f s, min %.2f s, max %.2f s over %d runs "
          "(screen probed every %.1f ms)" % (statistics.median(times), min(times), max(times),
                                            len(times), probe * 1000))
    fps, span, hwm, rss, shots, music = busy_wave(build, data, play_seconds=25, count_seconds=15)
    print("busy wave (hard, %d aimed shots, then both buttons held): %.0f frames per second "
          "over %.1f s" % (shots, fps, span))
    print("peak memory of the running game (%s): VmHWM %d KiB (%.1f MiB), VmRSS %d KiB at the end"
          % ("music playing" if music else "no music", hwm, hwm / 1024, rss))
    load = os.getloadavg()
    print("machine: %d cores, load average %.2f %.2f %.2f while measuring"
          % (os.cpu_count(), *load))


if __name__ == "__main__":
    main()
