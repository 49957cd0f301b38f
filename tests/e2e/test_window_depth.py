"""The window on a desktop that does not show true colour. On a 24-bit screen the game opens its
window in the screen's depth; on a 16-bit one it falls back to an 8-bit window that Allegro's
driver converts. The fallback must show the same pictures: the language screen and the menu, at
1x and at 2x, equal the 24-bit window's to within what 16 bits a pixel keep of each colour
(5 bits of red and blue, 6 of green), and at 2x every game pixel is a 2 x 2 block."""
import time

from harness import GAME_H, GAME_W, Checks, Game, HarnessError, build_dir_from_argv

# e2e-timeout: 240
build = build_dir_from_argv()
check = Checks(verbose=True)
BIG = (1600, 1100)
# How far a colour may move through 5 (red, blue) and 6 (green) bits and back.
SLACK = (8, 4, 8)


def steady(grab, what, timeout=20):
    """A capture that equals the one taken half a second before."""
    deadline = time.time() + timeout
    last = grab()
    while True:
        time.sleep(0.5)
        now = grab()
        if now.data == last.data:
            return now
        if time.time() > deadline:
            raise HarnessError("%s never stood still" % what)
        last = now


def changed(grab, last, failure, timeout=20):
    deadline = time.time() + timeout
    while grab().data == last.data:
        if time.time() > deadline:
            raise HarnessError(failure)
        time.sleep(0.2)


def language_and_menu(g):
    """The language screen with the pointer at game position (300, 200), then the menu with the
    pointer where the menu puts it, as the window shows them."""
    grab = g.capture_window
    g.wait_for_log("Datafiles ready.", timeout=30)
    g.wait_window()
    before = steady(grab, "the language screen")
    g.move(300, 200)
    changed(grab, before, "the pointer did not move on the language screen")
    language = steady(grab, "the language screen")
    g.key("2")
    changed(grab, language, "the language screen did not give way to the menu")
    menu = steady(grab, "the menu")
    g.key("Escape")
    check(g.wait_exit(20) == 0, "exit status on a %d-bit screen at %dx" % (g.depth, g.scale))
    return language, menu


def whole_blocks(img, s):
    """Whether every s x s block of the picture is one colour."""
    small = img.every(s)
    for y in range(img.height):
        srow = small.data[(y // s) * small.width * 3:(y // s + 1) * small.width * 3]
        wide = bytearray(img.width * 3)
        for k in range(s):
            for c in range(3):
                wide[3 * k + c::3 * s] = srow[c::3]
        if img.data[y * img.width * 3:(y + 1) * img.width * 3] != bytes(wide):
            return False
    return True


def differences(shown, want):
    """The pixels of `shown` further from `want` than 16 bits a pixel explain."""
    bad = []
    for y in range(GAME_H):
        for x in range(GAME_W):
            a, b = shown.pixel(x, y), want.pixel(x, y)
            if any(abs(p - q) > d for p, q, d in zip(a, b, SLACK)):
                bad.append((x, y, a, b))
    return bad


with Game(build, windowed=True) as g:
    want = language_and_menu(g)

for scale, screen in ((1, None), (2, BIG)):
    with Game(build, windowed=True, depth=16, scale=scale, screen=screen) as g:
        shown = language_and_menu(g)
    for name, img, ref in zip(("language screen", "menu"), shown, want):
        check(img.width == GAME_W * scale and img.height == GAME_H * scale,
              "the %s at %dx on a 16-bit screen is %dx%d" % (name, scale, img.width, img.height))
        if scale > 1:
            check(whole_blocks(img, scale), "the %s at %dx on a 16-bit screen is not made of "
                  "%d x %d blocks" % (name, scale, scale, scale))
            img = img.every(scale)
        bad = differences(img, ref)
        check(not bad, "the %s at %dx on a 16-bit screen: %d pixels differ from the 24-bit "
              "window's, the first %r" % (name, scale, len(bad), bad[:1]))
        # Not all black either: the comparison saw a picture.
        check(len(img.colours()) > 20, "the %s at %dx on a 16-bit screen shows %d colours"
              % (name, scale, len(img.colours())))

check.finish("the 8-bit window on a 16-bit screen shows the true-colour window's pictures")
