"""A game played under Wine as a player plays it, and replayed on Linux: the mouse aims and fires
in the Wine window (XTest moves and clicks, as xdotool gives them) at the saucers seen in F12
dumps until the score shows points; a shot fired first with the pointer below the cannons' line,
outside the game's mouse range but inside the window, is recorded at the range's edge, as on
Linux. Escape ends the game, the name typed at the prompt goes into TOPTEN2.DAT beside zarnok.exe
with the score, wave and hit ratio the game recorded in LASTGAME.ZRP; a click below the range
leaves the table and Escape the menu, with the shutdown rows Linux writes. Then the Linux game
watches that recording to the same score, wave and hit ratio."""
# e2e-timeout: 600
import os
import re
import shutil
import struct
import tempfile
import time
import zlib

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks, Game, HarnessError
from journey import (LARGE, MEDIUM, Datafile, Player, Texts, english_menu, request_dump,
                     wait_capture, xinput)
from recording import FLAG_OWED, HEADER_SIZE, _varint
from startup_rows import expected_run

build, win_dir = win_dir_from_argv()
check = Checks()

ENDS = r"score (-?\d+), wave (\d+), hit ratio ([0-9.]+)"
RECORDED = re.compile(r"Game recorded in LASTGAME\.ZRP \(\d+ ticks\): " + ENDS + r"\.")
REPLAYED = re.compile(r"Replay of LASTGAME\.ZRP: " + ENDS + r" \(played to its end\)\.")
RUN = expected_run(False, True)
SHUTDOWN = RUN[RUN.index("Datafiles ready.") + 1:]
# X keysyms, no key twice in a row (tests/e2e/test_topten.py), and the name as the table keeps it.
TYPED = ["Z", "e", "d", "space", "K", "o", "r", "n"]
STORED = "Zed.Korn............"


def table_rows(path):
    """(name, score, difficulty, hit ratio, wave) of each row of a table file."""
    with open(path, "rb") as f:
        blob = f.read()
    return [(blob[i:i + 20].decode("latin-1"),) + struct.unpack("<iifi", blob[i + 20:i + 36])
            for i in range(0, len(blob) - 35, 36)]


# The game's mouse range: the cannons' line is its last row.
BELOW_RANGE = (320, 420)
RANGE_EDGE = (320, 295)


def pressed_pointers(path):
    """(x, y) of the crosshair on each tick of the recording at path with a button down."""
    with open(path, "rb") as f:
        blob = f.read()
    header = HEADER_SIZE[struct.unpack_from("<I", blob, 8)[0]]
    count = struct.unpack_from("<I", blob, header - 16)[0]
    body = zlib.decompress(blob[header:-4])
    x, y, at, pressed = 320, 150, 0, []
    for _ in range(count):
        for axis in range(2):
            v, at = _varint(body, at)
            d = (v >> 1) ^ -(v & 1)
            x, y = (x + d, y) if axis == 0 else (x, y + d)
        f = body[at]
        at += 1
        if f & FLAG_OWED:
            _, at = _varint(body, at)
        if f & 3:
            pressed.append((x, y))
    return pressed


def click_away(g, shown, what, timeout=30):
    """Clicks in the window until the picture no longer satisfies shown (the screen left). Each
    click waits for the screen to go before the next: Wine's threads sleep until woken, so a
    click is held long enough for a loop polling mouse_b and given again only when it was not
    taken. The click is low in the window, below the mouse range the game left behind (the
    cannons' line, y 295): as on Linux, a button anywhere in the window counts, the pointer
    held at the range's edge (Allegro's Windows mouse once took none outside the range)."""
    for _ in range(3):
        x, y = g.to_screen(320, 420)
        g._x("xdotool", "mousemove", "--sync", str(x), str(y + 1))
        g._x("xdotool", "mousemove", str(x), str(y), "mousedown", "1", "sleep", "0.3",
             "mouseup", "1")
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not shown(g.capture()):
                return
            time.sleep(0.2)
    raise HarnessError("%s: still shown after three clicks" % what)


workdir = tempfile.mkdtemp(prefix="zarnok-wine-game-")
ended = None
try:
    data = Datafile(build)
    with WineGame(build, win_dir, windowed=True, workdir=workdir) as g, Texts(build) as texts:
        g.wait_for_log("Datafiles ready.", timeout=120)
        english_menu(g, data, texts, timeout=60)
        g.key("1")
        started = time.time()
        request_dump(g, timeout=60)

        # The left cannon fired with the pointer in the window below the range: Allegro holds
        # the crosshair at the range's edge and the button counts (the recording shows it).
        xi = xinput(g)
        xi.move(*g.to_screen(*BELOW_RANGE))
        time.sleep(0.3)
        xi.button(1, True)
        time.sleep(0.3)  # Wine's input thread sleeps until woken: held as click_away's
        xi.button(1, False)

        # Points earned with the mouse: the crosshair put on a saucer and a cannon fired.
        player = Player(g, data, bombs=False)
        deadline = time.time() + 120
        score_seen = 0
        while score_seen <= 0:
            if time.time() > deadline:
                raise HarnessError("no saucer shot down within 120 s (%d shots): the mouse "
                                   "did not aim or fire" % player.shots)
            score_seen = texts.read_number(player.step(), LARGE, (71, 31), 630, 20) or 0
        print("HUD score %d after %d shots" % (score_seen, player.shots))

        g._x("xdotool", "keydown", "Escape", "sleep", "0.3", "keyup", "Escape")
        m = RECORDED.search(g.wait_for_log("Game recorded in LASTGAME.ZRP", timeout=60))
        played = time.time() - started
        if check(m is not None, "no recording line in DEBUG.TXT"):
            ended = (int(m.group(1)), int(m.group(2)), m.group(3))
        wait_capture(g, lambda i: texts.shown((i, data), LARGE, (71, 31), "c", 320, 140,
                                              "Give me your name:", share=0.9),
                     "name prompt", timeout=60)
        g.key(*TYPED)
        wait_capture(g, lambda i: texts.shown((i, data), LARGE, (15, 31), "c", 320, 240,
                                              STORED, share=0.9), "the typed name", timeout=30)
        g.key("Return")
        g.wait_for_log("Score save.", timeout=30)

        mine = [(rank, r) for rank, r in enumerate(table_rows(g.path("TOPTEN2.DAT")))
                if r[0] == STORED]
        if check(len(mine) == 1, "the typed name is not in TOPTEN2.DAT once") and ended:
            rank, (_, score, _, ratio, wave) = mine[0]
            check(score == ended[0] and score >= score_seen > 0,
                  "the table holds %d, the recording %d, the HUD showed %d"
                  % (score, ended[0], score_seen))
            check(wave == ended[1], "the table's wave %d, the recording's %d" % (wave, ended[1]))
            check(abs(ratio - float(ended[2])) < 5e-5,
                  "the table's hit ratio %r, the recording's %s" % (ratio, ended[2]))

            y = 80 + 35 * rank

            def in_table(img):
                return texts.shown((img, data), MEDIUM, (15, 31), "l", 50, y, STORED, share=0.9)

            wait_capture(g, in_table, "the name in the table", timeout=30)
            click_away(g, in_table, "the table")
        g._x("xdotool", "keydown", "Escape", "sleep", "0.3", "keyup", "Escape")
        try:
            status = g.wait_exit(60)
        except HarnessError:
            status = "still running (last row %r)" % g.log_lines()[-1:]
        check(status == 0, "Escape from the menu: exit status %r" % (status,))
        lines = g.log_lines()
        check(lines[-len(SHUTDOWN):] == SHUTDOWN,
              "shutdown rows differ from Linux's:\n%s" % "\n".join(lines[-len(SHUTDOWN):]))
    print("played %.0f s: %r" % (played, ended))
    check(os.path.getsize(os.path.join(workdir, "LASTGAME.ZRP")) > 0, "LASTGAME.ZRP is empty")
    pressed = pressed_pointers(os.path.join(workdir, "LASTGAME.ZRP"))
    check(pressed[:1] == [RANGE_EDGE],
          "the first shot, below the range, was not taken at its edge %r: the game's first "
          "pressed ticks %r" % (RANGE_EDGE, pressed[:3]))
    check(not [f for f in os.listdir(workdir) if f.endswith(".tmp")],
          "temporary files left: %r" % os.listdir(workdir))

    # The Linux game watches the Windows recording.
    with Game(build, windowed=True, workdir=workdir, args=["--replay", "LASTGAME.ZRP"]) as r:
        status = r.wait_exit(timeout=played * 3 + 60)
        out = r.stdout_text()
        check(status == 0, "Linux replay exit status %r; stderr %r" % (status, r.stderr_text()))
        m = REPLAYED.search(out)
        if check(m is not None, "Linux replay's last line: %r" % out):
            got = (int(m.group(1)), int(m.group(2)), m.group(3))
            check(got == ended, "Linux replayed to %r, Windows played %r" % (got, ended))
finally:
    if os.path.exists(workdir):
        shutil.rmtree(workdir, ignore_errors=True)

check.finish("a game played with the mouse on Windows scores, enters the table and replays on "
             "Linux to %r" % (ended,))
