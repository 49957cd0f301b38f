"""A game played from a directory the game cannot write: it starts, plays and ends like any
other. The player shoots a saucer (aiming from screen captures, since F12 cannot write its
dump here), ends the game with Escape, types a name for the table and sees it there, and yet
nothing is written: no DEBUG.TXT, no TOPTEN2.DAT (nor a temporary file of it), no shot.raw."""
# e2e-timeout: 600
# (its own limits add up to 520 s: the window, the language screen, the menu and the game screen
# 30 + 30 + 30 + 20, the shooting 300, the name entry, the table and the way out 20 + 30 + 60)
import os
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import (LARGE, MEDIUM, Datafile, Player, Texts, dump_from_capture,
                     type_text, wait_capture)

build = build_dir_from_argv()
check = Checks()


data = Datafile(build)
NAME = "Readonly"

with Game(build, windowed=True, sound=False, readonly=True) as g, Texts(build) as texts:
    before = sorted(os.listdir(g.workdir))
    try:
        g.wait_window(timeout=30)
        wait_capture(g, lambda i: i.pixel(320, 169) == data.rgb(15), "language screen")
        g.key("2")
        wait_capture(g, lambda i: any(texts.shown((i, data), LARGE, (c, 31), "c", 320, 330,
                                                  "Instructions", share=0.7) for c in (16, 25)),
                     "English menu")
        g.key("1")

        def look():
            return dump_from_capture(g.capture(), data)

        dump = None
        deadline = time.time() + 20
        while dump is None or not texts.shown(dump, LARGE, (15, 31), "c", 320, 20, "Wave: 1"):
            if time.time() > deadline:
                raise HarnessError("no game screen")
            dump = look()
        g.key("F12")
        player = Player(g, data)
        deadline = time.time() + 300
        score = None
        while not score:
            if time.time() > deadline:
                raise HarnessError("no saucer shot down in 300 s (%d shots)" % player.shots)
            dump = player.step(look())
            score = texts.read_number(dump, LARGE, (71, 31), 630, 20)
        print("score %d after %d shots" % (score, player.shots))
        g.key("Escape")

        wait_capture(g, lambda i: texts.shown((i, data), LARGE, (71, 31), "c", 320, 140,
                                              "Give me your name:"), "name entry", timeout=20)
        type_text(g, NAME)
        g.key("Return")
        padded = NAME + "." * (20 - len(NAME))
        wait_capture(g, lambda i: texts.shown((i, data), MEDIUM, (15, 31), "l", 50, 80 + 3 * 35,
                                              padded), "the name in the table")
        check(g.quit(timeout=60) == 0, "exit status")
    except HarnessError as e:
        check(False, str(e))
        g.capture().save(os.path.join(g._private, "failed.png"))
        os.environ["ZARNOK_E2E_KEEP"] = "1"
    check(sorted(os.listdir(g.workdir)) == before,
          "files appeared in the read-only directory: %r" % sorted(os.listdir(g.workdir)))
    check("Segmentation" not in g.stderr_text(), "crash:\n%s" % g.stderr_text())

check.finish("read-only journey: ok")
