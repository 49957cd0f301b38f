"""Another window opens over the game and takes the focus, then the player comes back and it
goes: on every screen the picture afterwards is the one before, pixel for pixel (a game goes
on, so there the display and the city must be whole). While covered, the capture must show the
other window, so the game's window was really damaged.

Screens: the language screen, the menu, the story page, the mission page, the top-ten table,
a game."""
# e2e-timeout: 240
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from focus import OtherWindow
from journey import click, leave_after_game, moved, settle, start_game

build = build_dir_from_argv()
check = Checks(verbose=True)


def differing_pixels(a, b):
    return a.differing(b)


def cover_and_return(g, game_window, before):
    """Opens the other window over the game with the focus, then gives the focus back and
    closes it. Returns the capture taken while covered: the first that differs from before in
    most of the picture, or the last one after a while."""
    away = OtherWindow(g, cover=True)
    try:
        away.focus()
        g.wait_looked()  # the game has had the focus change
        deadline = time.time() + 20
        while True:
            covered = g.capture()
            if differing_pixels(covered, before) > 100000 or time.time() > deadline:
                break
            time.sleep(0.1)
        g._x("xdotool", "windowfocus", "--sync", game_window)
        g.wait_looked()
    finally:
        away.close()
    return covered


def static_screen(g, game_window, what):
    g.move(600, 460)  # the pointer away from what is compared (the menu keeps it in range)
    before = settle(g)
    covered = cover_and_return(g, game_window, before)
    check(differing_pixels(covered, before) > 100000,
          "%s: the other window covered the game (%d pixels changed)"
          % (what, differing_pixels(covered, before)))
    # A busy X server may take a moment to take the other window away.
    deadline = time.time() + 10
    while True:
        after = settle(g)
        n = differing_pixels(after, before)
        if n == 0 or time.time() > deadline:
            break
    check(n == 0, "%s: the picture is the one before after the other window went (%d pixels "
          "differ)" % (what, n))
    if n:
        after.save(g.path("after-%s.png" % what.replace(" ", "-")))
        before.save(g.path("before-%s.png" % what.replace(" ", "-")))
    return after


def covered_share(img):
    """The share of the middle of the picture in its most common colour: the other window's
    plain background when it lies over the game."""
    counts = {}
    for y in range(60, 420, 4):
        for x in range(60, 580, 4):
            p = img.pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
    return max(counts.values()) / sum(counts.values())


def coloured_rows(img, y0, y1):
    return sum(1 for y in range(y0, y1) if len({img.pixel(x, y) for x in range(0, 640, 8)}) > 1)


def next_screen(g, what):
    """Waits until the picture is another than the last one seen before the input just given."""
    if moved(g, shown[0]) is None:
        raise HarnessError("%s did not show within 30 s" % what)
    shown[0] = settle(g)


with Game(build, windowed=True, sound=False) as g:
    g.wait_for_log("Datafiles ready.", timeout=60)
    game_window = g.wait_window()
    g.wait_for_picture(min_colours=16)
    shown = [static_screen(g, game_window, "language screen")]

    g.key("2")
    next_screen(g, "the menu")
    shown[0] = static_screen(g, game_window, "menu")

    g.key("3")
    next_screen(g, "the story page")
    shown[0] = static_screen(g, game_window, "story page")
    click(g, 330, 300)
    next_screen(g, "the mission page")
    shown[0] = static_screen(g, game_window, "mission page")
    click(g, 330, 300)
    next_screen(g, "the menu after the pages")

    g.key("4")
    next_screen(g, "the top-ten table")
    shown[0] = static_screen(g, game_window, "top-ten table")
    click(g, 330, 300)
    next_screen(g, "the menu after the table")

    start_game(g)
    covered = cover_and_return(g, game_window, g.capture())
    share = covered_share(covered)
    check(share > 0.8, "the other window covered the game (%.0f%% of the middle in one colour)"
          % (100 * share))
    # A busy X server may take a moment to take the other window away.
    deadline = time.time() + 10
    while True:
        img = g.capture()
        hud, city = coloured_rows(img, 0, 45), coloured_rows(img, 300, 480)
        if (hud > 10 and city > 150) or time.time() > deadline:
            break
        time.sleep(0.3)
    check(hud > 10, "the heads-up display is whole after coming back (%d of 45 rows)" % hud)
    if not check(city > 150, "the city is whole after coming back (%d of 180 rows)" % city):
        img.save(g.path("after-game.png"))

    g.key("Escape")
    status = leave_after_game(g)
    check(status == 0, "the game exits cleanly (status %r)" % status)

check.finish("display switch under a covering window: all checks passed")
