"""What the window shows is the whole frame. A game frame copies to the window only what
changed since the last one, so after a stretch of play with the crosshair sweeping about, the
window must hold exactly the last frame, old crosshair places and all. The last frame is caught
by holding F12 (every tick then writes shot.raw on its frame) and switching to another window
with the mouse standing still: the game stops after a last tick and its frame, and the window
keeps that picture under the pause mark that a window away from the focus shows. Its capture,
through the palette, must equal the last dump everywhere else."""
import os
import time

from harness import Checks, Game, build_dir_from_argv
from focus import OtherWindow
from harness import HarnessError
from journey import Datafile, enter_menu, leave_after_game, next_picture, settle, wait_capture
from window_pictures import in_pause_mark, shows_pause_mark

build = build_dir_from_argv()
check = Checks(verbose=True)
W, H = 640, 480


def near(a, b):
    return all(abs(x - y) <= 3 for x, y in zip(a, b))


def rewritten(g, path, timeout=60):
    """Waits until the held F12 has written path again."""
    before = os.stat(path).st_mtime_ns if os.path.exists(path) else None
    deadline = time.time() + timeout
    while not os.path.exists(path) or os.stat(path).st_mtime_ns == before:
        if time.time() > deadline:
            raise HarnessError("%s not written again within %s s of F12" % (path, timeout))
        time.sleep(0.02)


def still(g, path, timeout=60):
    """Waits until path has not changed over a few of the game's passes (it stopped)."""
    deadline = time.time() + timeout
    while True:
        before = os.stat(path).st_mtime_ns
        g.wait_looked()
        if os.stat(path).st_mtime_ns == before:
            return
        if time.time() > deadline:
            raise HarnessError("%s still rewritten %s s after the switch away" % (path, timeout))


with Game(build, windowed=True, sound=False) as g:
    data = Datafile(build)
    game_window = g.wait_window()
    enter_menu(g)
    away = OtherWindow(g)
    g._x("xdotool", "windowfocus", "--sync", game_window)
    menu = settle(g)
    g.key("1")
    next_picture(g, menu, "the game after the menu")
    dump = os.path.join(g.workdir, "shot.raw")

    g._x("xdotool", "keydown", "F12")
    for i in range(40):  # the crosshair jumps and creeps over the sky for about four seconds
        x = 40 + (i * 97) % 560
        y = 60 + (i * 53) % 220
        g._x("xdotool", "mousemove", str(x), str(y), "sleep", "0.05", "mousemove", str(x + 3),
             str(y + 1), "sleep", "0.05")
    # The mouse stands still: a frame after the game has seen its last move is dumped.
    g.wait_looked()
    rewritten(g, dump)
    away.focus()
    # Away: the pause mark shows, and the dumps stop with the game's last frame.
    wait_capture(g, shows_pause_mark, "the pause mark away from the focus")
    still(g, dump)
    g._x("xdotool", "keyup", "F12")
    with open(dump, "rb") as f:
        frame = f.read()
    capture = g.capture()
    time.sleep(1.0)
    check(g.capture().data == capture.data, "the game stands still while away")
    check(len(frame) == W * H, "shot.raw holds %d bytes" % len(frame))
    check(shows_pause_mark(capture), "the game away from the focus shows the pause mark")
    differ = [(x, y) for y in range(H) for x in range(W) if not in_pause_mark(x, y)
              and not near(capture.pixel(x, y), data.rgb(frame[y * W + x]))]
    check(not differ, "%d pixels of the window differ from the last frame, the first at %r"
          % (len(differ), differ[:1]))

    g._x("xdotool", "windowfocus", "--sync", game_window)
    away.close()
    g.key("Escape")
    status = leave_after_game(g)
    check(status == 0, "exit status %r" % status)

check.finish()
