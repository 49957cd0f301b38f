#!/usr/bin/env python3
"""Makes the README's picture from the real game under Xvfb: docs/screenshot.png, a frame of a
game on normal taken with F12 (the busiest of the frames the automatic player looked at in its
second half minute of play) and converted by shot2png.

Usage: scripts/screenshots.py [BUILD_DIR]   (or: make screenshots)"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game  # noqa: E402
from journey import Datafile, Player, Texts, english_menu, request_dump  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    data = Datafile(build)
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="zarnok-shots-")
    try:
        with Game(build, windowed=True, sound=False) as g, Texts(build) as texts:
            english_menu(g, data, texts)
            g.key("2")  # normal: a few more saucers for the picture
            g.key("1")
            request_dump(g, timeout=20)
            player = Player(g, data)
            best, best_count = None, -1
            end = time.time() + 60
            while time.time() < end:
                dump = player.step()
                busy = sum(1 for c in dump.data[45 * 640:300 * 640] if c in player.saucer_colours)
                if busy > best_count and time.time() > end - 30:
                    best, best_count = dump, busy
            raw = os.path.join(scratch, "shot.raw")
            with open(raw, "wb") as f:
                f.write(best.data)
            out = os.path.join(ROOT, "docs", "screenshot.png")
            converter = os.path.join(build, "tools", "shot2png", "shot2png")
            subprocess.run([converter, raw, os.path.join(build, "ZRNKDAT2.DAT"), out], check=True,
                           timeout=60)
            print("wrote docs/screenshot.png")
            g.key("Escape")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
