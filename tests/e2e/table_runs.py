"""Helpers for the runs that drive the game to its top-ten table: tables as bytes, and the way
from the language screen into a game, to the name prompt and out again."""
import struct
import time

from journey import language_screen, next_picture, settle

RECORD = 36
ROWS = 10
SCORE_LINES = ("Score load.", "Score reset.")


def table_bytes(name, scores):
    """A table file of 10 rows with the given 20-character name and scores."""
    blob = b""
    for s in scores:
        blob += name.encode("latin-1") + struct.pack("<iifi", s, 1, 0.5, 3)
    return blob


# Scores below anything a game can end with: every game enters at rank 1.
LOW_TABLE = table_bytes("Old.Table...........", [-1000000 - i for i in range(ROWS)])


def names(blob):
    return [blob[i * RECORD:i * RECORD + 20].decode("latin-1") for i in range(len(blob) // RECORD)]


def old_or_new(blob, old):
    """'old' when blob is the old table, 'new' when it is the old one with one row entered at
    rank 1 (the rest moved down whole), None for anything else."""
    if blob == old:
        return "old"
    if len(blob) == len(old) and blob[RECORD:] == old[:len(old) - RECORD]:
        return "new"
    return None


def table_loads(g):
    return sum(1 for e in g.log_lines() if e in SCORE_LINES)


def into_game(g):
    """From a fresh start to a running game: English, then item 1, each key once the screen
    before it is up."""
    g.wait_window(timeout=30)
    before = language_screen(g)
    g.key("2")
    next_picture(g, before, "the menu after the language screen")
    menu = settle(g)
    g.key("1")
    next_picture(g, menu, "a game after the menu")


def hold(g, key, seconds=0.3):
    g._x("xdotool", "keydown", key, "sleep", str(seconds), "keyup", key)


def end_game(g, loads_before=None, timeout=20):
    """Escape ends the game; the prompt follows the end countdown. With a log, waits until the
    table was loaded for the ranking; without one, waits long enough for the countdown."""
    hold(g, "Escape")
    if loads_before is None:
        time.sleep(5.0)
        return
    deadline = time.time() + timeout
    while table_loads(g) <= loads_before:
        if time.time() > deadline:
            raise RuntimeError("no table load after the game; log:\n" + g.log_text())
        time.sleep(0.1)
    time.sleep(0.5)
