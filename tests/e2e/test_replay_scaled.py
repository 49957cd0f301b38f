"""A recording made in a 640x480 window watched again in larger windows: a short game played at
scale 1 with F12 held (the recording keeps the presses, which a replay never dumps) is replayed
with --replay at 2x (the default window on a 1920x1080 screen) and at 3x (--scale 3). Each
replay plays to its end with the score, wave and hit ratio the game ended with and exits with
status 0; watched with F12 held (every frame shown is dumped) and paused part-way by taking the
focus away, its window is made of whole s x s blocks and, reduced to one pixel a block, shows
the frame the replay dumped at that tick (under the pause mark, which a window away from the
focus shows)."""
# e2e-timeout: 300
import os
import re
import shutil
import tempfile
import time

from harness import GAME_H, GAME_W, Checks, Game, HarnessError, build_dir_from_argv
from focus import OtherWindow
from journey import Datafile, enter_menu, indexed_image, request_dump
from window_pictures import in_pause_mark, shows_pause_mark, whole_blocks

build = build_dir_from_argv()
check = Checks(verbose=True)
DATA = Datafile(build)

ENDS = r"score (-?\d+), wave (\d+), hit ratio ([0-9.]+)"
RECORDED = re.compile(r"Game recorded in LASTGAME\.ZRP \((\d+) ticks\): " + ENDS + r"\.")
REPLAYED = re.compile(r"Replay of LASTGAME\.ZRP: " + ENDS + r" \(played to its end\)\.")

# (what, screen, scale asked on the command line or None for the window's own choice, scale)
REPLAYS = [("2x, the default window on 1920x1080", (1920, 1080), None, 2),
           ("3x, asked with --scale 3", (2240, 1520), 3, 3)]


workdir = tempfile.mkdtemp(prefix="zarnok-replay-scaled-")
try:
    # The game, recorded at 1x: the pointer wanders and the cannons fire now and then; F12 is
    # held from the first drawn frame to Escape.
    with Game(build, windowed=True, workdir=workdir) as g:
        check(g.scale == 1, "the harness expects 1x on its ordinary screen, not %d" % g.scale)
        enter_menu(g)
        g.key("1")
        request_dump(g, timeout=20)
        g._x("xdotool", "keydown", "F12")
        for i in range(24):
            g.move(40 + (i * 97) % 560, 60 + (i * 53) % 220)
            if i % 4 == 0:
                button = str(1 if i % 8 == 0 else 3)
                g._x("xdotool", "mousedown", button, "sleep", "0.1", "mouseup", button)
            time.sleep(0.2)
        g.key("Escape")
        g._x("xdotool", "keyup", "F12")
        line = g.wait_for_log("Game recorded in LASTGAME.ZRP", timeout=30)
        m = RECORDED.search(line)
        if not m:
            raise HarnessError("recording line: %r" % line)
        ticks = int(m.group(1))
        ended = (int(m.group(2)), int(m.group(3)), m.group(4))
        check(g.quit(timeout=60) == 0, "exit status of the recorded game")
    print("recorded %d ticks: %r" % (ticks, ended))
    with open(os.path.join(workdir, "LASTGAME.ZRP"), "rb") as f:
        recording = f.read()

    for what, screen, asked, s in REPLAYS:
        os.remove(os.path.join(workdir, "shot.raw"))
        args = ["--replay", "LASTGAME.ZRP"] + (["--scale", str(asked)] if asked else [])
        with Game(build, windowed=True, workdir=workdir, screen=screen, args=args) as r:
            check(r.scale == s, "%s: the harness expects scale %d" % (what, r.scale))
            game_window = r.wait_window()
            check(r.window_size(game_window) == (GAME_W * s, GAME_H * s),
                  "%s: the window is %r" % (what, r.window_size(game_window)))
            time.sleep(1.0)
            check(not os.path.exists(os.path.join(workdir, "shot.raw")),
                  "%s: the replay dumped the recorded player's F12" % what)
            r._x("xdotool", "keydown", "F12")
            r.wait_for_file("shot.raw", timeout=20)
            time.sleep(1.0)
            away = OtherWindow(r)
            away.focus()
            time.sleep(1.5)
            shown = r.capture_window()
            with open(os.path.join(workdir, "shot.raw"), "rb") as f:
                frame = f.read()
            r._x("xdotool", "windowfocus", "--sync", game_window)
            r._x("xdotool", "keyup", "F12")
            away.close()
            status = r.wait_exit(timeout=ticks / 25 * 3 + 60)
            out = r.stdout_text()

        check(len(frame) == GAME_W * GAME_H, "%s: shot.raw holds %d bytes" % (what, len(frame)))
        whole, small = whole_blocks(shown, s), shown.every(s)
        check(whole, "%s: the paused window is not made of %d x %d blocks" % (what, s, s))
        # The dump's palette colours as the datafile gives them; the X server's conversion of the
        # 6-bit palette may round a step differently.
        check(shows_pause_mark(small), "%s: the replay away from the focus shows the pause mark"
              % what)
        differ = small.far_from(indexed_image(frame, DATA), (3, 3, 3), skip=in_pause_mark)
        check(not differ, "%s: %d pixels of the reduced window differ from the replay's frame "
              "dump, the first at %r" % (what, len(differ), differ[:1]))
        check(status == 0, "%s: replay exit status %r" % (what, status))
        m = REPLAYED.search(out)
        if check(m is not None, "%s: the replay's last line: %r" % (what, out)):
            got = (int(m.group(1)), int(m.group(2)), m.group(3))
            check(got == ended, "%s: the replay ended with %r, the game with %r"
                  % (what, got, ended))
        with open(os.path.join(workdir, "LASTGAME.ZRP"), "rb") as f:
            check(f.read() == recording, "%s: the replay changed the recording" % what)
finally:
    if not os.environ.get("ZARNOK_E2E_KEEP"):
        shutil.rmtree(workdir, ignore_errors=True)

check.finish("replay at other scales: ok")
