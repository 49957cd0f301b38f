#!/usr/bin/env python3
"""Makes the pictures of the README from the real game under Xvfb: docs/screenshot.png, a frame
of a game in progress taken with F12 and converted by shot2png, and small pictures of each
screen's look in docs/screens/ (screen captures, halved).

Usage: scripts/screenshots.py [BUILD_DIR]   (or: make screenshots)"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game  # noqa: E402
from journey import (LARGE, Datafile, Player, Texts, click, english_menu, request_dump,  # noqa: E402
                     wait_capture)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def small(img, name, scratch):
    full = os.path.join(scratch, name)
    img.save(full)
    out = os.path.join(ROOT, "docs", "screens", name)
    subprocess.run(["convert", full, "-scale", "50%", "-strip", out], check=True, timeout=60)
    print("wrote", os.path.relpath(out, ROOT))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    data = Datafile(build)
    os.makedirs(os.path.join(ROOT, "docs", "screens"), exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="zarnok-shots-")
    try:
        with Game(build, windowed=True, sound=False) as g, Texts(build) as texts:
            g.wait_window(timeout=30)
            small(wait_capture(g, lambda i: i.pixel(320, 169) == data.rgb(15), "language"),
                  "language.png", scratch)
            g.key("2")
            english_menu_img = wait_capture(
                g, lambda i: texts.shown((i, data), LARGE, (25, 31), "c", 320, 330,
                                         "Instructions", share=0.9), "menu")
            small(english_menu_img, "menu.png", scratch)
            g.key("3")
            small(wait_capture(g, lambda i: texts.shown((i, data), LARGE, (71, 135), "c", 320, 10,
                                                        "The Story"), "story"), "story.png", scratch)
            click(g, 320, 300)
            small(wait_capture(g, lambda i: texts.shown((i, data), LARGE, (71, 135), "c", 320, 10,
                                                        "The Mission"), "mission"),
                  "mission.png", scratch)
            click(g, 320, 300)
            wait_capture(g, lambda i: texts.shown((i, data), LARGE, (25, 31), "c", 320, 330,
                                                  "Instructions", share=0.9), "menu again")
            g.key("4")
            small(wait_capture(g, lambda i: texts.shown((i, data), LARGE, (71, 135), "c", 320, 15,
                                                        "Top 10"), "top ten"),
                  "topten.png", scratch)
            click(g, 320, 300)
            time.sleep(0.5)
            g.key("2")  # normal: a few more saucers for the picture
            g.key("1")
            request_dump(g, timeout=20)
            player = Player(g, data)
            # Play into the second wave, then keep the frame with the most going on in it.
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
            converter = next(p for p in (os.path.join(build, "tools", "shot2png", "shot2png"),
                                         os.path.join(build, "shot2png")) if os.path.exists(p))
            subprocess.run([converter, raw, os.path.join(build, "ZRNKDAT2.DAT"),
                            out], check=True, timeout=60)
            print("wrote docs/screenshot.png")
            g.key("Escape")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
