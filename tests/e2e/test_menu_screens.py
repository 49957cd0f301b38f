"""A player's walk through the screens outside the game: English chosen with the key 2, the
English menu with its title and the highlight under the pointer, three clicks on the
difficulty bringing it back, the story and mission pages clicked through, the language chosen
again (German, by a click on the upper picture), Escape, and a clean end in DEBUG.TXT.

Captures are compared with the datafile's own palette and pictures (zarnok_datdump)."""
import os
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import Datafile

build = build_dir_from_argv()
check = Checks()

OBJ_FLAG_ENGLISH, OBJ_TITLE_ENGLISH, OBJ_FLAG_GERMAN, OBJ_TITLE_GERMAN = 55, 56, 98, 99
ITEM_Y = {1: 270, 2: 300, 3: 330, 4: 360, 5: 390, 6: 402, 7: 420}
POINTER_HALF = 24  # the crosshair pointer reaches this far around its hot spot


DATA = Datafile(build, [OBJ_FLAG_ENGLISH, OBJ_TITLE_ENGLISH, OBJ_FLAG_GERMAN, OBJ_TITLE_GERMAN])
BITMAPS = DATA.bitmaps
rgb = DATA.rgb


def near(a, b):
    return all(abs(x - y) <= 3 for x, y in zip(a, b))


def count_near(img, colour, box, skip=None):
    x1, y1, x2, y2 = box
    img.pixel(x1, y1), img.pixel(x2, y2)  # a box reaching outside is an error
    codes, w = img.codes(), img.width
    # Each colour of the picture judged once; skip asked only of the pixels found.
    wanted = [c for c in set(codes) if near(img.rgb(c), colour)]
    n = 0
    for y in range(y1, y2 + 1):
        row = codes[y * w + x1:y * w + x2 + 1].tolist()
        for c in wanted:
            x = -1
            while True:
                try:
                    x = row.index(c, x + 1)
                except ValueError:
                    break
                if not (skip and skip(x1 + x, y)):
                    n += 1
    return n


def pointer(g):
    return g.pointer()


def wait_pointer(g, expected, timeout=15):
    """The game places the pointer itself (position_mouse); the X server may take a moment to
    show it there. Waits until the pointer is at `expected` and returns where it was last."""
    deadline = time.time() + timeout
    while True:
        at = pointer(g)
        if at == expected or time.time() > deadline:
            return at
        time.sleep(0.05)


def near_pointer(px, py):
    return lambda x, y: abs(x - px) <= POINTER_HALF and abs(y - py) <= POINTER_HALF


def click(g, x, y):
    # xdotool's synchronous move waits for a motion that never comes when the pointer is
    # already there, so only move when it is not.
    if pointer(g) != (x, y):
        g.move(x, y)
    g._x("xdotool", "mousedown", "1", "sleep", "0.1", "mouseup", "1")


def wait_screen(g, predicate, what, timeout=15):
    """Captures until predicate(img) holds; returns that capture (or the last one on failure)."""
    deadline = time.time() + timeout
    while True:
        img = g.capture()
        if predicate(img):
            return img
        if time.time() > deadline:
            check(False, "%s: not seen within %ss" % (what, timeout))
            img.save(os.path.join(g.workdir, "failed-%d.png" % len(check.failures)))
            return img
        time.sleep(0.1)


def sprite_shown(img, obj, x0, y0, skip=None):
    """Whether every opaque pixel of datafile picture obj shows at (x0, y0) in its colour."""
    w, h, rows = BITMAPS[obj]
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            c = rows[y][x]
            if c == 0 or (skip and skip(x0 + x, y0 + y)):
                continue
            if not near(img.pixel(x0 + x, y0 + y), rgb(c)):
                return False
    return True


def title_shown(img, obj, skip=None):
    w = BITMAPS[obj][0]
    return sprite_shown(img, obj, 320 - w // 2, 0, skip)


def language_screen(img):
    white = rgb(15)
    frames = [(320, 169), (320, 230), (279, 200), (360, 200), (320, 309), (320, 370),
              (279, 340), (360, 340)]
    if not all(near(img.pixel(x, y), white) for x, y in frames):
        return False
    # The pictures, apart from the digits written over their middle.
    digits = lambda x, y: 292 <= x <= 348
    return (sprite_shown(img, OBJ_FLAG_GERMAN, 280, 170, digits)
            and sprite_shown(img, OBJ_FLAG_ENGLISH, 280, 310, digits))


def band(img, item, skip):
    """The pixels of an item's text rows, with the pointer's surroundings blanked out."""
    y = ITEM_Y[item]
    return [None if skip(x, yy) else img.pixel(x, yy)
            for yy in range(y, y + 12) for x in range(135, 505)]


def highlight_counts(img, item, skip):
    box = (135, ITEM_Y[item], 504, ITEM_Y[item] + 11)
    return count_near(img, rgb(16), box, skip), count_near(img, rgb(25), box, skip)


with Game(build, windowed=True, sound=False) as g:
    g.wait_for_log("Datafiles ready.", timeout=60)
    g.wait_window()
    img = wait_screen(g, language_screen, "language screen")
    img.save(os.path.join(g.workdir, "language.png"))

    # English with the key 2.
    g.key("2")
    menu_en = wait_screen(g, lambda i: title_shown(i, OBJ_TITLE_ENGLISH), "English title")
    check(not title_shown(menu_en, OBJ_TITLE_GERMAN), "German title picture in the English menu")
    at = wait_pointer(g, (320, 270))
    check(at == (320, 270), "pointer on item 1 when the menu opens: %r" % (at,))

    # The item under the pointer is drawn in the highlight colour; moving to item 3 moves it.
    skip = near_pointer(320, 270)
    hi1, lo1 = highlight_counts(menu_en, 1, skip)
    hi3, lo3 = highlight_counts(menu_en, 3, skip)
    check(hi1 > 20 and hi1 > hi3, "item 1 highlighted (%d vs %d pixels of colour 16)" % (hi1, hi3))
    check(lo3 > 20 and lo3 > lo1, "item 3 plain (%d vs %d pixels of colour 25)" % (lo3, lo1))
    g.move(320, 340)
    skip13 = lambda x, y: near_pointer(320, 270)(x, y) or near_pointer(320, 340)(x, y)

    def item3_highlighted(i):
        h1, _ = highlight_counts(i, 1, skip13)
        h3, _ = highlight_counts(i, 3, skip13)
        return h3 > 20 and h1 < h3

    wait_screen(g, item3_highlighted, "highlight following the pointer to item 3")

    # Three clicks on item 2 run through the difficulties and back to the first.
    skip2 = lambda x, y: 320 - POINTER_HALF - 6 <= x <= 320 + POINTER_HALF + 6
    g.move(320, 310)
    img = wait_screen(g, lambda i: highlight_counts(i, 2, skip2)[0] > 20, "item 2 highlighted")
    start = band(img, 2, skip2)
    seen = [start]
    for n in range(3):
        click(g, 320, 310)
        if n < 2:
            img = wait_screen(g, lambda i: band(i, 2, skip2) not in seen,
                              "difficulty after click %d" % (n + 1))
            seen.append(band(img, 2, skip2))
        else:
            img = wait_screen(g, lambda i: band(i, 2, skip2) == start,
                              "difficulty back after three clicks")
    check(len({tuple(b) for b in seen}) == 3, "three different difficulty texts")
    at = wait_pointer(g, (320, 315))
    check(at == (320, 315), "pointer on item 2 after a click: %r" % (at,))

    # The instructions: the story page, a click, the mission page, a click, the menu again.
    def story_page(i):
        return (count_near(i, rgb(71), (0, 10, 639, 35)) > 30
                and count_near(i, rgb(15), (0, 50, 639, 440)) > 1000
                and not title_shown(i, OBJ_TITLE_ENGLISH))

    g.key("3")
    story = wait_screen(g, story_page, "story page")
    story.save(os.path.join(g.workdir, "story.png"))
    g.key("Escape")  # keys do not leave the page
    time.sleep(0.5)
    check(story_page(g.capture()), "a key left the story page")
    click(g, 330, 300)

    def mission_page(i):
        return (count_near(i, rgb(122), (20, 248, 400, 257)) > 10
                and count_near(i, rgb(86), (20, 234, 400, 243)) > 10
                and count_near(i, rgb(33), (20, 220, 400, 229)) > 10)

    mission = wait_screen(g, mission_page, "mission page")
    mission.save(os.path.join(g.workdir, "mission.png"))
    click(g, 340, 300)
    wait_screen(g, lambda i: title_shown(i, OBJ_TITLE_ENGLISH, near_pointer(*pointer(g))),
                "menu after the pages")
    at = wait_pointer(g, (320, 345))
    check(at == (320, 345), "pointer on item 3 after the pages: %r" % (at,))
    check(g.running(), "the Escape typed on the story page ended the program")

    # The language again: German by a click on the upper picture.
    g.key("l")
    wait_screen(g, language_screen, "language screen again")
    click(g, 300, 200)
    menu_de = wait_screen(g, lambda i: title_shown(i, OBJ_TITLE_GERMAN, near_pointer(*pointer(g))),
                          "German title")
    menu_de.save(os.path.join(g.workdir, "menu_de.png"))
    px, py = pointer(g)
    skip_both = lambda x, y: near_pointer(px, py)(x, y) or near_pointer(320, 270)(x, y)
    for item in (1, 3, 7):
        check(band(menu_de, item, skip_both) != band(menu_en, item, skip_both),
              "item %d reads the same in German as in English" % item)

    g.key("Escape")
    status = g.wait_exit(15)
    check(status == 0, "exit status %r" % status)
    entries = g.log_lines()
    check(entries and entries[-1] == "DEBUG SESSION closed.", "last log entry %r" % entries[-1:])

check.finish("menu and screens walk: ok")
