"""The pause key under a window manager: P in a game stands the world, the picture and the music
still and shows the pause mark; F12 dumps taken during the pause, before and after switching
away and back, show the same world; the pause holds across the switch; P, the Pause key or a
click goes on. The game's recording knows nothing of the pauses: watched again it ends as the
game did."""
# e2e-timeout: 400
import re
import time

from harness import Checks, Game, build_dir_from_argv
from focus import OtherWindow
from journey import enter_menu, settle, wait_capture
from sound_capture import rms, size, wait_growth
from window_pictures import PAUSE_MARK, shows_pause_mark
from frame_dump import dump

build = build_dir_from_argv()
check = Checks(verbose=True)

MARK = PAUSE_MARK
BLACK = (0, 0, 0)
ENDS = r"score (-?\d+), wave (\d+), hit ratio ([0-9.]+)"
RECORDED = re.compile(r"Game recorded in LASTGAME\.ZRP \(\d+ ticks\): " + ENDS + r"\.")
REPLAYED = re.compile(r"Replay of LASTGAME\.ZRP: " + ENDS + r" \(played to its end\)\.")


def black_share(img):
    x1, y1, x2, y2 = MARK
    return img.count(BLACK, MARK) / ((x2 - x1 + 1) * (y2 - y1 + 1))


def moving(g):
    a = g.capture()
    time.sleep(0.6)
    return a.data != g.capture().data


with Game(build, wm=True, sound="file") as workdir_game:
    g = workdir_game
    enter_menu(g)
    g.move(320, 200)
    g.key("1")
    time.sleep(3.0)
    check(moving(g), "the game moves before the pause")
    playing_from = size(g)
    music = rms(g, playing_from, wait_growth(g, 1.0))

    g.key("p")
    wait_capture(g, shows_pause_mark, "the pause mark", timeout=10)
    time.sleep(0.3)
    a = g.capture()
    quiet_from = wait_growth(g, 0.3)  # what was queued before the pause is out
    shot1 = dump(g)
    time.sleep(2.0)
    b = g.capture()
    shot2 = dump(g)
    quiet_to = size(g)
    print("black share of the mark's panel: %.2f" % black_share(a))
    check(black_share(a) > 0.6, "the pause mark stands on the game screen")
    check(a.data == b.data, "the paused game stands still (two captures 2 s apart equal)")
    check(shot1 is not None and shot1 == shot2, "F12 dumps 2 s apart in the pause are equal")
    silence = rms(g, quiet_from, quiet_to)
    print("sound level: %.1f playing, %.1f paused" % (music, silence))
    check(music > 200 and silence < 5, "the music stands still while paused")

    # Away and back while paused: still paused, the same world.
    away = OtherWindow(g)
    away.focus()
    time.sleep(1.0)
    g._x("xdotool", "windowactivate", "--sync", g.window())
    time.sleep(1.0)
    c = settle(g)
    check(black_share(c) > 0.6, "back from away the mark is still there")
    check(not moving(g), "back from away the game is still paused")
    check(dump(g) == shot1, "back from away the world is the same (F12 dump)")
    away.close()

    g.key("p")
    d = wait_capture(g, lambda i: not shows_pause_mark(i), "the mark gone", timeout=10)
    check(black_share(d) < 0.3, "P again: the mark is gone (%.2f)" % black_share(d))
    check(moving(g), "P again: the game goes on")
    check(dump(g) != shot1, "P again: the world moves on")

    # The Pause key pauses too; a click goes on.
    g.key("Pause")
    wait_capture(g, shows_pause_mark, "the mark after the Pause key", timeout=10)
    time.sleep(0.3)
    check(black_share(g.capture()) > 0.6 and not moving(g), "the Pause key pauses")
    g.click(320, 200)
    wait_capture(g, lambda i: not shows_pause_mark(i), "the mark gone after a click", timeout=10)
    check(black_share(g.capture()) < 0.3 and moving(g), "a click goes on")

    g.key("Escape")
    recorded = g.wait_for_log("Game recorded in LASTGAME.ZRP", timeout=30)
    m = RECORDED.search(recorded)
    check(m is not None, "the game was recorded: %r" % recorded)
    ended = (int(m.group(1)), int(m.group(2)), m.group(3)) if m else None
    g.quit(timeout=60)
    workdir = g.workdir
    print(recorded)

    with Game(build, workdir=workdir, args=["--replay", "LASTGAME.ZRP"]) as r:
        status = r.wait_exit(timeout=120)
        m = REPLAYED.search(r.stdout_text())
        got = (int(m.group(1)), int(m.group(2)), m.group(3)) if m else None
        check(status == 0 and got == ended and got is not None,
              "watched again the recording ends as the game did: %r, %r (status %r)"
              % (got, ended, status))

check.finish("pause: all checks passed")
