"""A game lost on hard the way it is lost: the player scores a little once the middle left
building is down, then leaves the saucers alone; their drill bombs bore through the left
tunnel, the last segment takes the cannon (the right one is gone from the start on hard),
"Game Over!" shows, the game ends three seconds later, and the result goes into the top ten.

Checked in F12 frame dumps (the building, the cannon, the heads-up score, the message), on the
screen (the name entry and the table), in DEBUG.TXT (music started and stopped around the game,
the table loaded and saved) and in TOPTEN2.DAT."""
# e2e-timeout: 600
import functools
import operator
import os
import struct
import time

import recording
from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import (LARGE, MEDIUM, TICK, H, W, Datafile, Player, Texts, english_menu,
                     read_wave, request_dump, type_text, wait_capture)
from startup_rows import ROW

build = build_dir_from_argv()
check = Checks()


BODY, STOREY = 118, 57
data = Datafile(build, [BODY, STOREY, 129])
NAME = "Drilled"
END_TICKS = 75  # from the loss to the end of the game


@functools.lru_cache(maxsize=None)
def opaque(obj, left, top, mirrored):
    """Where in a dump the opaque pixels of a datafile picture at (left, top) lie, and their
    colours; mirrored, the picture flipped left to right."""
    w, h, rows = data.bitmaps[obj]
    return [((top + y) * W + left + x, rows[y][w - 1 - x if mirrored else x])
            for y in range(h) for x in range(w) if rows[y][w - 1 - x if mirrored else x]]


def shown_share(dump, obj, left, top, mirrored=False):
    """Share of the opaque pixels of a datafile picture that a dump shows at (left, top)."""
    pixels, d = opaque(obj, left, top, mirrored), dump.data
    return sum(1 for i, c in pixels if d[i] == c) / len(pixels)


def building1_down(dump):
    # Building 1 (x 263) had two storeys on hard: the lowest one stands on y 411.
    return shown_share(dump, STOREY, 263, 411) < 0.5 and shown_share(dump, STOREY, 263, 391) < 0.5


def building1_share(dump):
    return shown_share(dump, STOREY, 263, 411) + shown_share(dump, STOREY, 263, 391)


def left_tunnel(dump):
    """The left tunnel's part of the picture, under the sky: its segments and the cannon at its
    end."""
    return b"".join(dump.data[y * W:y * W + 320] for y in range(300, H))


def bored(start):
    """How many pixels of the left tunnel differ from the dump start: more with each segment
    bored out (a drill bomb passing by or its burst comes and goes)."""
    before = left_tunnel(start)
    return lambda dump: sum(map(operator.ne, left_tunnel(dump), before))


# Every stretch of the game the player waits through shows progress well within this (seen on
# an idle machine: the building down 18 s after the start, 150 points 4 s later, the tunnel
# drilled through in 50 s, each bore a few seconds apart); a stretch without any fails then,
# saying what it waited for, before the test's time limit.
STALL = 60


class Progress:
    """Fails a waiting loop when what it waits for has not come nearer for STALL seconds, told
    by the times the frame dumps were written: measure(dump) is a number that grows on the way
    there (a new highest value is a step)."""

    def __init__(self, what, measure):
        self.what, self.measure = what, measure
        self.best = None
        self.since = None

    def check(self, dump):
        now = self.measure(dump)
        if self.best is None or now > self.best:
            self.best, self.since = now, dump.frame
        elif dump.frame - self.since > STALL:
            raise HarnessError("%s: no step towards it for %d s" % (self.what, STALL))


def score_of(dump, texts):
    return texts.read_number(dump, LARGE, (71, 31), 630, 20)


def game_over(dump, texts):
    return texts.shown(dump, LARGE, (15, 31), "c", 320, 100, "Game Over!")


with Game(build, windowed=True, sound="file") as g, Texts(build) as texts:
    try:
        english_menu(g, data, texts)
        # One key 2 at a time, each once the menu shows what the one before did.
        for level in ("Normal", "Hard"):
            g.key("2")
            wait_capture(g, lambda i: any(texts.shown((i, data), LARGE, (c, 31), "c", 320, 300,
                                                      "Difficulty-" + level, share=0.7)
                                          for c in (16, 25)),
                         "%s difficulty in the menu" % level.lower())
        g.key("1")
        first = request_dump(g, timeout=20)
        check(shown_share(first, BODY, 0, 280) > 0.95, "left cannon body not shown at the start")
        # The right cannon's body is the left one's mirrored.
        check(shown_share(first, BODY, 614 - 14, 280, mirrored=True) < 0.5,
              "right cannon shown on hard")
        check(not building1_down(first), "building 1 missing at the start")

        # Let the saucers flatten building 1: from then on they drop drill bombs over it.
        player = Player(g, data, cannons=(1,), bombs=False)
        dump = first
        left = Progress("building 1 falling", lambda d: -building1_share(d))
        while not building1_down(dump):
            dump = request_dump(g)
            left.check(dump)
        print("building 1 down after %.0f s" % (dump.when - first.when))

        # Score enough that the two outer storeys still standing (50 points each) cannot take
        # it back to 0, then stop firing and let the drill bombs through.
        scoring = Progress("a score of 150", lambda d: score_of(d, texts) or 0)
        while True:
            score = score_of(dump, texts)
            if score is not None and score >= 150:
                break
            if game_over(dump, texts):
                raise HarnessError("no score of 150 before the end (last read %r)" % score)
            dump = player.step()
            scoring.check(dump)
        print("score %d after %d shots, %.0f s" % (score, player.shots, dump.when - first.when))
        g._x("xdotool", "mousemove", "320", "250")  # the crosshair out of the heads-up strip

        previous = dump
        drilling = Progress("the left tunnel drilled through", bored(dump))
        while not game_over(dump, texts):
            # A few ticks with F12 up between two dumps keep their runs apart in the recording;
            # a tick that misses the gap only joins the runs, which widens the check below.
            time.sleep(5 * TICK)
            previous, dump = dump, request_dump(g)
            drilling.check(dump)
        print("game over after %.0f s" % (dump.when - first.when))
        check(shown_share(dump, BODY, 0, 280) < 0.5, "left cannon body still shown after the loss")
        final_score = score_of(dump, texts)
        final_wave = read_wave(dump, texts)
        check(final_score is not None and final_score > 0, "final score read %r" % final_score)

        # The game ends 75 ticks after the loss: the music is stopped (log line b) then. The
        # recording counts the ticks: the loss came after a tick of the last dump without the
        # message and by the last tick of the dump with it (F12 is down from the request until
        # the dump is there).
        g.wait_for_log("b) DUMB plyr:", timeout=60)
        g.wait_for_log("Game recorded in LASTGAME.ZRP", timeout=30)
        ended = len(recording.ticks(g.path("LASTGAME.ZRP")))
        runs = recording.f12_runs(g.path("LASTGAME.ZRP"))
        earliest, latest = runs[-2][0], runs[-1][1]
        print("game ended %d..%d ticks after the loss" % (ended - latest, ended - earliest))
        check(ended - latest <= END_TICKS <= ended - earliest,
              "game ended %d..%d ticks after the loss (ticks %d..%d of %d)"
              % (ended - latest, ended - earliest, earliest, latest, ended))

        def entry_screen(img):
            return (texts.shown((img, data), LARGE, (71, 31), "c", 320, 140, "Give me your name:")
                    and texts.shown((img, data), LARGE, (86, 31), "c", 320, 50,
                                    "With your score of %d" % final_score)
                    and texts.shown((img, data), LARGE, (86, 31), "c", 320, 80,
                                    "You've entered Top-Ten at position 4"))

        wait_capture(g, entry_screen, "name entry")
        type_text(g, NAME)
        wait_capture(g, lambda i: texts.shown((i, data), LARGE, (15, 31), "c", 320, 240,
                                              NAME + "." * (20 - len(NAME))), "typed name")
        g.key("Return")
        row = 3 * 35
        wait_capture(g, lambda i: texts.shown((i, data), MEDIUM, (15, 31), "l", 50, 80 + row,
                                              NAME + "." * (20 - len(NAME)))
                     and texts.shown((i, data), LARGE, (71, 31), "l", 490, 80 + row,
                                     str(final_score)), "the table with the new row 4")
        with open(g.path("TOPTEN2.DAT"), "rb") as f:
            table = f.read()
        check(len(table) == 360, "TOPTEN2.DAT holds %d bytes" % len(table))
        name, score, difficulty, _, wave = struct.unpack("<20siifi", table[3 * 36:4 * 36])
        check((name.decode(), score, difficulty, wave) ==
              (NAME + "." * (20 - len(NAME)), final_score, 3, final_wave),
              "row 4 in the file: %r" % ((name, score, difficulty, wave),))
        check(g.quit(timeout=60) == 0, "exit status")
    except HarnessError as e:
        check(False, str(e))
        try:
            request_dump(g, timeout=5).image(data).save(os.path.join(g._private, "failed.png"))
        except HarnessError:
            g.capture().save(os.path.join(g._private, "failed.png"))
        os.environ["ZARNOK_E2E_KEEP"] = "1"
    entries = g.log_lines()
    order = [e for e in entries if e[:3] in ("a) ", "b) ", "c) ")
             or e in ("Score reset.", "Score load.", "Score save.")]
    check([e[:2] for e in order[:3]] == ["a)", "b)", "c)"] and order[3:] == ["Score reset.",
                                                                               "Score save."],
          "music and table lines: %r" % order)
    check(entries[-1:] == [ROW[22]], "log not closed")

check.finish("hard loss journey: ok")
