"""The pointer stays in the game's window while a game runs, under a window manager: moved far
outside it stops at the window's edge, and a click meant for a saucer cannot land elsewhere. It
is free again at once after P, while another window has the focus, and in the menu after the
game; on the language screen the crosshair follows the pointer or is gone while the pointer is
outside the window. (Fullscreen needs no confining: the window is the whole screen, and Allegro's fullscreen
driver holds its own grab.)"""
# e2e-timeout: 300
import time

from harness import GAME_H, GAME_W, Checks, Game, build_dir_from_argv
from desktop import pointer_grabbed, pointer_screen
from focus import OtherWindow
from journey import enter_menu, leave_after_game

build = build_dir_from_argv()
check = Checks(verbose=True)
FAR = ((1010, 700), (5, 5), (1010, 5), (5, 700))  # corners of the 1024x768 screen


def wait_kept(g, kept, timeout=10):
    """Waits until the pointer, moved about, stays in the window (kept) or leaves it; returns
    where it went the last time. (The grab probe comes after: a refused grab of another client
    can end the game's confining, which the game gives again only at its next change.)"""
    deadline = time.time() + timeout
    while True:
        went = tries_out(g)
        if all(inside(g, p) for p in went) == kept or time.time() > deadline:
            return went
        time.sleep(0.2)


def inside(g, p):
    x, y = p
    ox, oy = g.offset
    return ox <= x < ox + GAME_W * g.scale and oy <= y < oy + GAME_H * g.scale


def tries_out(g):
    """Moves the pointer to each far place and says where it went."""
    places = []
    for x, y in FAR:
        g._x("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.2)
        places.append(pointer_screen(g))
    return places


with Game(build, wm=True, args=["--window"]) as g:
    w = g.wait_window()
    # The language screen: the crosshair follows the pointer, and is nowhere while the pointer is
    # outside the window, whichever side it left by.
    g.wait_for_log("Datafiles ready.", timeout=60)
    time.sleep(1.0)
    ox, oy = g.offset
    pictures = []
    for x, y in ((ox + 100, oy + 100), (ox + 200, oy + 300), (ox + 700, oy + 300),
                 (ox + 100, oy + 520), (1010, 700)):
        g._x("xdotool", "mousemove", "--sync", str(x), str(y))
        time.sleep(0.5)
        pictures.append(g.capture())
    check(pictures[0].data != pictures[1].data, "the crosshair follows the pointer in the window")
    check(pictures[2].data == pictures[3].data == pictures[4].data,
          "outside the window the crosshair stands nowhere")
    check(pictures[2].data not in (pictures[0].data, pictures[1].data),
          "outside the window the crosshair is gone")
    enter_menu(g)
    print("window at %r" % (g.offset,))
    check(any(not inside(g, p) for p in tries_out(g)), "in the menu the pointer is free")
    check(not pointer_grabbed(g), "in the menu no grab is held")
    g.move(320, 270)
    g.key("1")
    went = wait_kept(g, True)
    print("in a game the pointer went to %r" % went)
    check(all(inside(g, p) for p in went), "in a game the pointer stays in the window")
    check(pointer_grabbed(g), "in a game the pointer is grabbed")

    g.key("p")
    check(all(not inside(g, p) for p in wait_kept(g, False)[:1]), "paused the pointer is free")
    check(not pointer_grabbed(g), "paused no grab is held")
    g.move(320, 200)
    g.key("p")
    check(all(inside(g, p) for p in wait_kept(g, True)), "going on, the pointer is kept again")

    away = OtherWindow(g)
    away.focus()
    check(any(not inside(g, p) for p in wait_kept(g, False)),
          "another window focused: the pointer is free")
    g._x("xdotool", "windowactivate", "--sync", w)
    check(all(inside(g, p) for p in wait_kept(g, True)),
          "back in the game: the pointer is kept again")
    away.close()

    g.move(320, 200)
    g.key("Escape")
    g.wait_for_log("Score ", timeout=15)
    check(not pointer_grabbed(g), "after the game no grab is held")
    status = leave_after_game(g)
    check(status == 0, "exit status %r" % status)

check.finish("pointer kept in the window: all checks passed")
