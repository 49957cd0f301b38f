"""A real game recorded and watched again: a game played with the mouse under Xvfb and abandoned
with Escape is saved as LASTGAME.ZRP (and, entered in the top ten, kept with its row); played
back with --replay in the real game screen it ends with the score, wave and hit ratio the game
ended with (and the table holds), and leaves the table alone. A recording from an older build is refused with its reason,
on the terminal and in DEBUG.TXT."""
# e2e-timeout: 600
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import LARGE, Datafile, Player, Texts, english_menu, start_game, wait_capture

build = build_dir_from_argv()
check = Checks()

TYPED = ["R", "e", "p", "l", "a", "y"]  # X keysyms
STORED = "Replay.............."
ENDS = r"score (-?\d+), wave (\d+), hit ratio ([0-9.]+)"
RECORDED = re.compile(r"Game recorded in LASTGAME\.ZRP \(\d+ ticks\): " + ENDS + r"\.")
REPLAYED = re.compile(r"Replay of LASTGAME\.ZRP: " + ENDS + r" \(played to its end\)\.")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def table_rows(blob):
    return [(blob[36 * i:36 * i + 20].decode("latin-1"),) + struct.unpack(
        "<iifi", blob[36 * i + 20:36 * i + 36]) for i in range(len(blob) // 36)]


version = subprocess.run([os.path.join(build, "zarnok"), "--version"], capture_output=True,
                         text=True, check=True).stdout.split()[-1]
workdir = tempfile.mkdtemp(prefix="zarnok-replay-")
try:
    with Game(build, windowed=True, workdir=workdir) as g, Texts(build) as texts:
        data = Datafile(build)
        english_menu(g, data, texts)
        started = time.time()
        start_game(g)
        player = Player(g, data)
        deadline = time.time() + 240
        score_seen = 0
        while score_seen <= 0:
            if time.time() > deadline:
                raise HarnessError("no saucer shot down within 240 s (%d shots)" % player.shots)
            dump = player.step()
            score_seen = texts.read_number(dump, LARGE, (71, 31), 630, 20) or 0
        g.key("Escape")
        # The game's own account of how it ended, written with its recording.
        recorded = g.wait_for_log("Game recorded in LASTGAME.ZRP", timeout=30)
        played = time.time() - started
        m = RECORDED.search(recorded)
        if not m:
            raise HarnessError("recording line: %r" % recorded)
        ended = (int(m.group(1)), int(m.group(2)), m.group(3))
        entered = ended[0] > 0  # a bomb in the countdown may have taken the points back
        if entered:
            wait_capture(g, lambda i: texts.shown((i, data), LARGE, (71, 31), "c", 320, 140,
                                                  "Give me your name:", share=0.9),
                         "name prompt", timeout=30)
            g.key(*TYPED)
            time.sleep(0.5)
            g.key("Return")
            g.wait_for_log("Score save.", timeout=15)
        check(g.quit(timeout=60) == 0, "exit status of the game")
    print("played %.0f s, %d shots; %s" % (played, player.shots, recorded))

    table_path = os.path.join(workdir, "TOPTEN2.DAT")
    table = read_bytes(table_path) if os.path.exists(table_path) else b""
    last = read_bytes(os.path.join(workdir, "LASTGAME.ZRP"))
    if entered:
        rows = table_rows(table)
        mine = [i for i, r in enumerate(rows) if r[0] == STORED]
        if check(len(mine) == 1, "the game's row in the table: %r" % [r[0] for r in rows]):
            rank = mine[0]
            _, score, _, ratio, wave = rows[rank]
            check((score, wave, "%.4f" % ratio) == ended,
                  "the table holds %r, the log %r" % ((score, wave, ratio), ended))
            kept = os.path.join(workdir, "TOPTEN2.R%02d" % (rank + 1))
            check(os.path.exists(kept) and read_bytes(kept) == last,
                  "TOPTEN2.R%02d does not hold the game of row %d" % (rank + 1, rank + 1))
    files_before = sorted(os.listdir(workdir))

    with Game(build, windowed=True, workdir=workdir, args=["--replay", "LASTGAME.ZRP"]) as r:
        status = r.wait_exit(timeout=played * 3 + 60)
        out = r.stdout_text()
        check(status == 0, "replay exit status %r; stderr %r" % (status, r.stderr_text()))
        m = REPLAYED.search(out)
        if check(m is not None, "replay's last line: %r" % out):
            got = (int(m.group(1)), int(m.group(2)), m.group(3))
            check(got == ended, "replay ended with %r, the game with %r" % (got, ended))
            check(any(REPLAYED.search(e) for e in r.log_lines()), "replay's end not in DEBUG.TXT")
    if table:
        check(read_bytes(table_path) == table, "the replay changed the table")
    else:
        check(not os.path.exists(table_path), "the replay wrote a table")
    check(read_bytes(os.path.join(workdir, "LASTGAME.ZRP")) == last, "the replay was recorded")
    check(sorted(f for f in os.listdir(workdir) if f != "shot.raw") ==
          sorted(f for f in files_before if f != "shot.raw"), "files came or went in the replay")

    # The same game as an older build would have written it: recording format 0.
    old = bytearray(last)
    old[8:12] = struct.pack("<I", 0)
    with open(os.path.join(workdir, "OLD.ZRP"), "wb") as f:
        f.write(old)
    with Game(build, windowed=True, workdir=workdir, args=["--replay", "OLD.ZRP"]) as r:
        status = r.wait_exit(timeout=30)
        said = ("Recording OLD.ZRP ignored: it was recorded by zarnok %s in recording format 0; "
                "zarnok %s plays formats 1 to 2 only." % (version, version))
        check(status == 1, "older recording: exit status %r" % status)
        check(said in r.stderr_text(), "older recording, terminal: %r" % r.stderr_text())
        check(said in r.log_lines(), "older recording, DEBUG.TXT: %r" % r.log_lines()[-5:])
    check((read_bytes(table_path) if table else b"") == table, "a refusal changed the table")
finally:
    if not os.environ.get("ZARNOK_E2E_KEEP"):
        shutil.rmtree(workdir, ignore_errors=True)

check.finish("replay journey: ok")
