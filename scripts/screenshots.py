#!/usr/bin/env python3
"""Makes the README's pictures from the real game under Xvfb, in English:

  docs/screenshot.png              a frame of a game on normal taken with F12 (the busiest of the
                                   frames the automatic player looked at in its second half
                                   minute of play)
  docs/screens/screen-language.png the language screen (both languages by design)
  docs/screens/screen-menu.png     the main menu
  docs/screens/screen-story.png    the story page
  docs/screens/screen-mission.png  the mission and instructions page
  docs/screens/screen-game.png     another frame of the same game
  docs/screens/screen-name.png     the name entry after that game, a name typed
  docs/screens/screen-topten.png   the table with that name in it

Screens outside the game are window captures turned back into palette indices; every picture
is written by shot2png as an 8-bit indexed PNG in the game's palette.

Usage: scripts/screenshots.py [BUILD_DIR]   (or: make screenshots)"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game, HarnessError  # noqa: E402
from journey import (Datafile, Player, Texts, click, dump_from_capture, english_menu,  # noqa: E402
                     request_dump, type_text)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DOCS = os.path.join(ROOT, "docs")


def settled(g, before, what, timeout=30):
    """The first capture that differs from `before` and stays the same for half a second."""
    deadline = time.time() + timeout
    last = None
    while time.time() < deadline:
        img = g.capture()
        if img.data != before.data and last is not None and img.data == last.data:
            return img
        last = img if img.data != before.data else None
        time.sleep(0.25)
    raise HarnessError("%s: the screen did not change and settle within %ss" % (what, timeout))


class Writer:
    def __init__(self, build, scratch):
        self.build, self.scratch = build, scratch

    def raw(self, blob, name):
        raw = os.path.join(self.scratch, "shot.raw")
        with open(raw, "wb") as f:
            f.write(blob)
        out = os.path.join(DOCS, name)
        converter = os.path.join(self.build, "tools", "shot2png", "shot2png")
        subprocess.run([converter, raw, os.path.join(self.build, "ZRNKDAT2.DAT"), out],
                       check=True, timeout=60)
        print("wrote docs/" + name)

    def capture(self, img, data, name):
        self.raw(dump_from_capture(img, data).data, name)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    data = Datafile(build)
    os.makedirs(os.path.join(DOCS, "screens"), exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="zarnok-shots-")
    out = Writer(build, scratch)
    try:
        with Game(build, windowed=True, sound=False) as g, Texts(build) as texts:
            g.wait_for_log("Datafiles ready.", timeout=30)
            g.wait_window()
            time.sleep(1.0)
            out.capture(g.capture(), data, "screens/screen-language.png")
            english_menu(g, data, texts)
            before = g.capture()
            g.key("2")  # normal: a few more saucers for the pictures
            menu = settled(g, before, "menu")
            out.capture(menu, data, "screens/screen-menu.png")

            g.key("3")
            story = settled(g, menu, "story page")
            out.capture(story, data, "screens/screen-story.png")
            click(g, 320, 300)
            mission = settled(g, story, "mission page")
            out.capture(mission, data, "screens/screen-mission.png")
            click(g, 320, 300)
            menu = settled(g, mission, "menu again")

            g.key("1")
            request_dump(g, timeout=20)
            player = Player(g, data)
            best, best_count, other = None, -1, None
            end = time.time() + 60
            while time.time() < end:
                dump = player.step()
                busy = sum(1 for c in dump.data[45 * 640:300 * 640] if c in player.saucer_colours)
                if busy > best_count and time.time() > end - 30:
                    best, best_count = dump, busy
                if other is None and time.time() > end - 40 and busy > 0:
                    other = dump
            out.raw(best.data, "screenshot.png")
            out.raw((other or best).data, "screens/screen-game.png")

            # Abandon the game: the end countdown, then the name entry for the points earned.
            before = g.capture()
            g.key("Escape")
            prompt = settled(g, before, "name prompt", timeout=60)
            type_text(g, "Zed Kill")
            named = settled(g, prompt, "typed name")
            out.capture(named, data, "screens/screen-name.png")
            g.key("Return")
            table = settled(g, named, "top ten")
            out.capture(table, data, "screens/screen-topten.png")
            click(g, 320, 300)
            settled(g, table, "menu after the table")
            g.key("Escape")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
