#!/usr/bin/env python3
"""The won game, run on demand (it takes far longer than a test suite may): the real game on
easy under Xvfb, played by the automatic player of tests/e2e/journey.py, which aims from F12
frame dumps at drill bombs first, then bombs over the buildings, then saucers, through all 30
waves until "You've won the game!" (a quarter of an hour when it wins).

Usage: scripts/journey_win.py [BUILD_DIR] [--minutes N] [--frame PNG]   (or: make journey-win)
Prints progress every minute and a last line starting with WON or NOT WON; exit status 0 only
for a won game that went on into the top ten."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game, HarnessError  # noqa: E402
from journey import (LARGE, Datafile, Player, Texts, english_menu, leave_after_game,  # noqa: E402
                     read_wave, request_dump)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--minutes", type=float, default=120)
    ap.add_argument("--frame", help="save the winning frame dump as this PNG")
    args = ap.parse_args()
    data = Datafile(args.build)
    won = lost = False
    wave = score = None
    start = time.time()
    with Game(args.build, windowed=True, sound=False) as g, Texts(args.build) as texts:
        english_menu(g, data, texts)
        g.key("1")
        request_dump(g, timeout=20)
        player = Player(g, data)
        report = start + 60
        deadline = start + args.minutes * 60
        try:
            while time.time() < deadline:
                dump = player.step()
                if texts.shown(dump, LARGE, (71, 31), "c", 320, 140, "You've won the game!"):
                    won = True
                elif texts.shown(dump, LARGE, (15, 31), "c", 320, 100, "Game Over!"):
                    lost = True
                if won or lost or time.time() > report:
                    wave = read_wave(dump, texts) or wave
                    score = texts.read_number(dump, LARGE, (71, 31), 630, 20)
                    print("%5.1f min: wave %s, score %s, %d shots (%s)"
                          % ((time.time() - start) / 60, wave, score, player.shots,
                             player.summary()), flush=True)
                    report = time.time() + 60
                if won or lost:
                    if args.frame:
                        dump.image(data).save(args.frame)
                    break
            status = leave_after_game(g, timeout=120) if (won or lost) else None
        except HarnessError as e:
            print("harness: %s" % e)
            status = None
    minutes = (time.time() - start) / 60
    verdict = "WON" if won else "NOT WON (%s)" % ("lost" if lost else "out of time")
    print("%s after %.1f minutes: wave %s, score %s, %d shots, exit status %s (%s)"
          % (verdict, minutes, wave, score, player.shots, status, player.summary()))
    return 0 if won and status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
