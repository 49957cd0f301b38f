"""Switching away from the game window and back, as a player does with another window: on
the main menu and in the middle of a game, another X client takes the focus for two seconds.
While away the game stands still (two captures two seconds apart are identical, where the
same two captures while playing differ) and the captured sound is silent; back again, the
picture is whole and the game goes on.

The windowed X11 driver is used (the harness writes allegro.cfg): it reports focus changes
to the game, and the window keeps its place at the top left of the screen."""
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from focus import OtherWindow
from sound_capture import FRAME, RATE, rms, size, wait_growth
from journey import enter_menu, leave_after_game, moved, settle, start_game

build = build_dir_from_argv()
check = Checks(verbose=True)


def coloured_rows(img, y0, y1):
    return sum(1 for y in range(y0, y1) if len({img.pixel(x, y) for x in range(0, 640, 8)}) > 1)


with Game(build, windowed=True, sound="file") as g:
    game_window = g.wait_window()
    enter_menu(g)
    away = OtherWindow(g)

    # The main menu: away and back, the same picture.
    g.move(320, 280)
    menu = settle(g)
    away.focus()
    g.wait_looked()  # the game has had the focus change and its loop has passed since
    check(g.capture().data == menu.data, "the menu stays whole while another window has the focus")
    g._x("xdotool", "windowfocus", "--sync", game_window)
    g.wait_looked()
    check(settle(g).data == menu.data, "the menu is whole after coming back")

    # A game: playing, away for two seconds, back.
    start_game(g)
    wait_growth(g, 1.0)  # the music has begun
    a = g.capture()
    check(moved(g, a) is not None, "the game moves while it has the focus")
    start = size(g)
    playing = wait_growth(g, 1.0)
    music = rms(g, start, playing)

    away.focus()
    g.wait_looked()
    quiet_from = wait_growth(g, 0.3)  # what was already queued is out
    c = g.capture()
    time.sleep(2.0)
    d = g.capture()
    quiet_to = size(g)
    check(c.data == d.data, "the game stands still while away (two captures 2 s apart equal)")
    silence = rms(g, quiet_from, quiet_to)
    print("sound level: %.1f while playing, %.1f while away (%d frames)"
          % (music, silence, (quiet_to - quiet_from) // FRAME))
    check(music > 200, "the game is heard while playing")
    check(silence < 5, "the game is silent while away")

    g._x("xdotool", "windowfocus", "--sync", game_window)
    g.wait_looked()
    e = g.capture()
    f = moved(g, e)
    check(f is not None, "the game goes on after coming back")
    f = f or e
    back = wait_growth(g, 1.0)
    heard = rms(g, back - RATE * FRAME, back)
    print("sound level: %.1f after coming back" % heard)
    check(heard > 200, "the sound is back after coming back")
    check(coloured_rows(f, 0, 45) > 10, "the heads-up display is there after coming back")
    check(coloured_rows(f, 300, 480) > 150, "the city is there after coming back")

    away.close()
    g.key("Escape")
    status = leave_after_game(g)
    check(status == 0, "the game exits cleanly (status %r)" % status)

check.finish("display switch: all checks passed")
