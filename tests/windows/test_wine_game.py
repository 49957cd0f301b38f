"""A game played under Wine replays on Linux: started from the menu and abandoned with Escape
after 20 seconds of saucers, zarnok.exe records LASTGAME.ZRP beside the exe (its own account
of the end in DEBUG.TXT), and the Linux game watches that recording to the same score, wave and
hit ratio."""
# e2e-timeout: 600
import os
import re
import shutil
import tempfile
import time

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks, Game

build, win_dir = win_dir_from_argv()
check = Checks()

ENDS = r"score (-?\d+), wave (\d+), hit ratio ([0-9.]+)"
RECORDED = re.compile(r"Game recorded in LASTGAME\.ZRP \(\d+ ticks\): " + ENDS + r"\.")
REPLAYED = re.compile(r"Replay of LASTGAME\.ZRP: " + ENDS + r" \(played to its end\)\.")


workdir = tempfile.mkdtemp(prefix="zarnok-wine-game-")
try:
    # Under Wine in Xvfb Allegro's DirectInput mouse does not follow the X pointer, so the game
    # is started and left with keys: the saucers play it meanwhile, the player stays put.
    with WineGame(build, win_dir, windowed=True, workdir=workdir) as g:
        g.wait_for_log("Datafiles ready.", timeout=120)
        g.wait_window(timeout=30)
        time.sleep(1)
        g.key("2")
        time.sleep(1)
        g.key("1")
        started = time.time()
        time.sleep(20)
        g._x("xdotool", "keydown", "Escape", "sleep", "0.3", "keyup", "Escape")
        m = RECORDED.search(g.wait_for_log("Game recorded in LASTGAME.ZRP", timeout=30))
        played = time.time() - started
        check(m is not None, "no recording line in DEBUG.TXT")
        ended = (int(m.group(1)), int(m.group(2)), m.group(3)) if m else None
        # The screens after a game are left with a click, which Wine does not pass on here:
        # the game is ended with its prefix once the recording is in place.
    print("played %.0f s: %r" % (played, ended))
    check(os.path.getsize(os.path.join(workdir, "LASTGAME.ZRP")) > 0, "LASTGAME.ZRP is empty")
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

check.finish("a game played on Windows replays on Linux to %r" % (ended,))
