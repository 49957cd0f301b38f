"""Where each menu key leaves the pointer, and the mouse range the menu keeps, in the real
window (headless both are no-ops). Before each key the pointer is put elsewhere in the menu; a
key that moves it must put it on its item, one that does not must leave it alone. The range is
read through the highlight: with the menu's range (135, 270)-(505, 450) the pointer held above
the items still marks item 1 and held below them item 7; the language screen's or the game's
narrower range would mark another item or none."""
# e2e-timeout: 240
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import (Datafile, click, enter_menu, leave_after_game, next_picture, settle,
                     start_game, wait_capture)

build = build_dir_from_argv()
check = Checks(verbose=True)

ITEM_Y = {1: 270, 2: 300, 3: 330, 4: 360, 5: 390, 6: 402, 7: 420}
ITEM_H = {1: 30, 2: 30, 3: 30, 4: 30, 5: 12, 6: 12, 7: 30}
ELSEWHERE = (200, 290)  # on item 1, left of every place a key puts the pointer
POINTER_HALF = 24

OBJ_SCREEN_BACKGROUND = 222
DATA = Datafile(build, [OBJ_SCREEN_BACKGROUND])
HIGHLIGHT = DATA.rgb(16)
# The top left corner of the pages, the name entry and the table: their background only.
CORNER = 10


def wait_pointer(g, expected, timeout=10):
    """The game moves the X pointer itself (position_mouse); waits until it is at expected and
    returns where it was last."""
    deadline = time.time() + timeout
    while True:
        at = g.pointer()
        if at == expected or time.time() > deadline:
            return at
        time.sleep(0.05)


def highlighted(img, px, py):
    """The items showing the highlight colour, the pointer's surroundings left out."""
    codes, w = img.codes(), img.width
    lit = {c for c in set(codes) if all(abs(a - b) <= 3 for a, b in zip(img.rgb(c), HIGHLIGHT))}
    hidden = range(max(135, px - POINTER_HALF) - 135, min(504, px + POINTER_HALF) - 135 + 1)
    found = []
    for item, y0 in ITEM_Y.items():
        n = 0
        for y in range(y0, y0 + min(ITEM_H[item], 12)):
            row = codes[y * w + 135:y * w + 505].tolist()
            if abs(y - py) <= POINTER_HALF:
                for x in hidden:
                    row[x] = None
            n += sum(map(lit.__contains__, row))
        if n > 15:
            found.append(item)
    return found


def wait_highlight(g, items, timeout=10):
    deadline = time.time() + timeout
    while True:
        px, py = g.pointer()
        seen = highlighted(g.capture(), px, py)
        if seen == items or time.time() > deadline:
            return seen
        time.sleep(0.1)


def check_menu_range(g, when):
    """The pointer held above and below the items: the menu's range keeps it on an item."""
    for target, item in (((320, 120), 1), ((320, 470), 7)):
        g._x("xdotool", "mousemove", str(target[0]), str(target[1]))
        seen = wait_highlight(g, [item])
        check(seen == [item], "%s: pointer taken to %r marks item %d (marked: %r), so the menu's "
              "mouse range holds" % (when, target, item, seen))


def on_screen_background(img):
    """Whether the picture is one of the screens drawn on the screen background (the story and
    mission pages, the name entry, the top-ten table), not the menu or the game."""
    rows = DATA.bitmaps[OBJ_SCREEN_BACKGROUND][2]
    return all(img.pixel(x, y) == DATA.rgb(rows[y][x]) for y in range(CORNER)
               for x in range(CORNER))


def name_entry(img):
    """Whether the name entry's field shows (its dark fill inside its frame)."""
    return img.pixel(99, 233) == DATA.rgb(98) and img.pixel(94, 228) == DATA.rgb(229)


def next_still_picture(g, before, what):
    """What the game shows once it has answered an input given while `before` was up: the first
    different picture, then drawn whole."""
    next_picture(g, before, what)
    return settle(g)


def key_and_pointer(g, key, expected, what, leave=None):
    g.move(*ELSEWHERE)
    wait_highlight(g, [1])
    g.key(key)
    if leave:
        leave()
    at = wait_pointer(g, expected)
    check(at == expected, "after %s the pointer is at %r, expected %r" % (what, at, expected))


with Game(build, windowed=True, sound=False) as g:
    enter_menu(g)
    at = wait_pointer(g, (320, 270))
    check(at == (320, 270), "the menu opens with the pointer on item 1: %r" % (at,))
    check_menu_range(g, "menu opened")

    def leave_pages(clicks):
        # Each page is clicked once it is drawn whole: a click given while the game still
        # draws the screen before could be taken there.
        def run():
            shown = wait_capture(g, on_screen_background, "the page after the menu")
            for n in range(clicks):
                shown = settle(g)
                click(g, 330, 300)
                if n + 1 < clicks:
                    shown = next_picture(g, shown, "the page after click %d" % (n + 1))
        return run

    moves = [("m", (320, 398), "m (music)", None),
             ("m", (320, 398), "m again", None),
             ("s", (320, 410), "s (stereo)", None),
             ("s", (320, 410), "s again", None),
             ("2", (320, 315), "2 (difficulty)", None),
             ("3", (320, 345), "3 (story and mission, two clicks)", leave_pages(2)),
             ("4", (320, 375), "4 (top ten, one click)", leave_pages(1))]
    for key, expected, what, leave in moves:
        key_and_pointer(g, key, expected, what, leave)

    # d and j redraw the whole menu with their mark and leave the pointer where it was.
    for key, what in (("d", "d (debug)"), ("j", "j (joke mode)"), ("d", "d again"),
                      ("j", "j again")):
        g.move(*ELSEWHERE)
        wait_highlight(g, [1])
        before = g.capture().crop(0, 0, 80, 16)
        g.key(key)
        deadline = time.time() + 10
        while g.capture().crop(0, 0, 80, 16).data == before.data and time.time() < deadline:
            time.sleep(0.1)
        check(g.capture().crop(0, 0, 80, 16).data != before.data, "%s changed the mark" % what)
        # The key's whole answer: the game's loop has run on since it drew the mark, and
        # Allegro's thread has sent on what it asked of the X server.
        g.wait_looked()
        at = g.pointer()
        check(at == ELSEWHERE, "after %s the pointer stays at %r: %r" % (what, ELSEWHERE, at))

    # l: the language screen narrows the range to its pictures; the menu must widen it again.
    menu = settle(g)
    g.key("l")
    language = next_still_picture(g, menu, "the language screen after l")
    g.key("2")
    next_picture(g, language, "the menu after the language screen")
    check_menu_range(g, "after l")

    # A game sets its own range; afterwards the menu puts the pointer on item 1 and its range
    # back.
    start_game(g)  # it answers F12 with a frame dump: the game runs, with its range set
    g.key("Escape")
    g.wait_for_log("Score ", timeout=20)
    # A score of nothing enters no table; a name entry, should it come, is left with Return.
    shown = settle(g, timeout=30)
    if not on_screen_background(shown):
        shown = next_still_picture(g, shown, "the screen after the game")
    if name_entry(shown):
        g.key("Return")
        shown = next_still_picture(g, shown, "the table after the name entry")
    check(on_screen_background(shown) and not name_entry(shown),
          "the top-ten table follows the game")
    click(g, 500, 300)
    at = wait_pointer(g, (320, 270))
    check(at == (320, 270), "after a game the pointer is on item 1: %r" % (at,))
    check_menu_range(g, "after a game")

    g.key("Escape")
    try:
        status = g.wait_exit(15)
    except HarnessError:
        status = leave_after_game(g)
    check(status == 0, "the game exits cleanly (status %r)" % status)

check.finish("menu pointer and range: all checks passed")
