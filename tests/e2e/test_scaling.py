"""The picture at today's screen sizes. On a 1920x1080 screen the window opens at twice the
game's size by itself; every game pixel is a sharp 2 x 2 block, and the window reduced to every
second pixel is exactly what a 640x480 window shows: the language screen and the menu (the
pointer at the same game position in both), and a game frame (against its own F12 dump, which
stays 640x480). Fullscreen on the same screen keeps its resolution: the 1280x960 picture centred
in black."""
import os
import time

from harness import GAME_H, GAME_W, Checks, Game, HarnessError, build_dir_from_argv
from focus import OtherWindow
from journey import (SHOT, Datafile, indexed_image, leave_after_game, start_game,
                     wait_capture)
from window_pictures import (in_pause_mark, language_and_menu, shows_pause_mark, steady,
                             whole_blocks)

# e2e-timeout: 240
build = build_dir_from_argv()
check = Checks(verbose=True)
BIG = (1920, 1080)
DATA = Datafile(build)


def window_size(g):
    info = g._x("xwininfo", "-id", g.window()).decode()
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return int(fields["Width"]), int(fields["Height"])


def new_dump(g, what, timeout=20):
    """Waits until F12, held, has the game write shot.raw again: a frame drawn from now on."""
    path = g.path(SHOT)
    since = os.stat(path).st_mtime_ns
    deadline = time.time() + timeout
    while os.stat(path).st_mtime_ns == since:
        if time.time() > deadline or not g.running():
            raise HarnessError("%s: no frame dump within %ss" % (what, timeout))
        time.sleep(0.02)


def differing_box(a, b):
    """Where two pictures of one size differ, for the failure message."""
    xs, ys = [], []
    for i in range(0, min(len(a.data), len(b.data)), 3):
        if a.data[i:i + 3] != b.data[i:i + 3]:
            xs.append(i // 3 % a.width)
            ys.append(i // 3 // a.width)
    if not xs:
        return ""
    return ": %d pixels within (%d, %d)-(%d, %d)" % (len(xs), min(xs), min(ys), max(xs), max(ys))


def language_and_menu_here(g, grab):
    """The language screen and the menu; the menu must put the pointer at its first item."""
    language, menu = language_and_menu(g, grab)
    check(g.pointer() == (320, 270), "the menu put the pointer at %r, not (320, 270) in game "
          "coordinates" % (g.pointer(),))
    return language, menu


with Game(build, windowed=True) as g:
    check(window_size(g) == (640, 480), "window on 1024x768 is %r" % (window_size(g),))
    plain_language, plain_menu = language_and_menu_here(g, g.capture)
    g.key("Escape")
    check(g.wait_exit(20) == 0, "1x exit status")

with Game(build, windowed=True, screen=BIG) as g:
    check(g.scale == 2, "the harness expects scale %d on 1920x1080" % g.scale)
    check(window_size(g) == (1280, 960), "default window on 1920x1080 is %r"
          % (window_size(g),))
    language, menu = language_and_menu_here(g, g.capture_window)
    for name, big, plain in (("language screen", language, plain_language),
                             ("menu", menu, plain_menu)):
        check(whole_blocks(big, 2), "the %s at 2x is not made of 2 x 2 blocks" % name)
        reduced = big.every(2)
        same = reduced.data == plain.data
        check(same, "the %s at 2x reduced differs from 1x%s"
              % (name, "" if same else differing_box(reduced, plain)))

    # A game frame: F12 held writes shot.raw on every frame; with the focus elsewhere the game
    # stops on its last frame, which the window must show, scaled, under the pause mark.
    game_window = g.wait_window()
    away = OtherWindow(g)
    g._x("xdotool", "windowfocus", "--sync", game_window)
    start_game(g)  # the game draws: it answers F12 with a frame dump
    g._x("xdotool", "keydown", "F12")
    for i in range(12):
        g.move(40 + (i * 97) % 560, 60 + (i * 53) % 220)
        g.wait_looked()
        new_dump(g, "the frame after move %d" % (i + 1))
    away.focus()
    # Away from the focus the game runs no tick, so it dumps no frame more once the mark shows;
    # the window is compared when it has stood still (Allegro's pointer comes after the mark).
    wait_capture(g, shows_pause_mark, "the pause mark with the focus away")
    shown = steady(g.capture_window, "the window away from the focus")
    g._x("xdotool", "keyup", "F12")
    with open(g.path(SHOT), "rb") as f:
        frame = f.read()
    check(len(frame) == GAME_W * GAME_H, "shot.raw holds %d bytes" % len(frame))
    check(whole_blocks(shown, 2), "the game frame at 2x is not made of 2 x 2 blocks")
    small = shown.every(2)
    check(shows_pause_mark(small), "the game away from the focus shows the pause mark")
    differ = small.far_from(indexed_image(frame, DATA), (3, 3, 3), skip=in_pause_mark)
    check(not differ, "%d pixels of the reduced window differ from the frame dump, the first "
          "at %r" % (len(differ), differ[:1]))
    g._x("xdotool", "windowfocus", "--sync", game_window)
    away.close()
    g.key("Escape")
    check(leave_after_game(g) == 0, "2x exit status")

with Game(build, windowed=False, screen=BIG, args=["--fullscreen"]) as g:
    check(g.offset == (320, 60) and g.scale == 2, "harness fit %r %r" % (g.offset, g.scale))
    language_and_menu_here(g, g.capture_window)
    whole = g.capture_screen()
    check((whole.width, whole.height) == BIG, "screen %dx%d" % (whole.width, whole.height))
    inside = whole.crop(320, 60, 1280, 960)
    check(inside.every(2).data == plain_menu.data and whole_blocks(inside, 2),
          "the centred 1280x960 part is not the menu at 2x")
    black = (0, 0, 0)
    borders = [(0, 0, 1919, 59), (0, 1020, 1919, 1079), (0, 60, 319, 1019),
               (1600, 60, 1919, 1019)]
    for box in borders:
        x1, y1, x2, y2 = box
        n = whole.crop(x1, y1, x2 - x1 + 1, y2 - y1 + 1)
        check(n.colours() == {black}, "border %r is not all black: %r" % (box, n.colours()))
    g.key("Escape")
    check(g.wait_exit(20) == 0, "fullscreen exit status")

check.finish()
