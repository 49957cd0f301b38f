"""The window on a desktop that does not show true colour. On a 24-bit screen the game opens its
window in the screen's depth; on a 16-bit one it falls back to an 8-bit window that Allegro's
driver converts. The fallback must show the same pictures: the language screen and the menu, at
1x and at 2x, equal the 24-bit window's to within what 16 bits a pixel keep of each colour
(5 bits of red and blue, 6 of green), and at 2x every game pixel is a 2 x 2 block."""
from harness import GAME_H, GAME_W, Checks, Game, build_dir_from_argv
from window_pictures import language_and_menu, whole_blocks

# e2e-timeout: 240
build = build_dir_from_argv()
check = Checks(verbose=True)
BIG = (1600, 1100)
# How far a colour may move through 5 (red, blue) and 6 (green) bits and back.
SLACK = (8, 4, 8)


def pictures(g):
    """The language screen and the menu as the window shows them; then the game ends cleanly."""
    language, menu = language_and_menu(g, g.capture_window)
    g.key("Escape")
    check(g.wait_exit(20) == 0, "exit status on a %d-bit screen at %dx" % (g.depth, g.scale))
    return language, menu


def differences(shown, want):
    """The pixels of `shown` further from `want` than 16 bits a pixel explain."""
    return [(x, y, shown.pixel(x, y), want.pixel(x, y)) for x, y in shown.far_from(want, SLACK)]


with Game(build, windowed=True) as g:
    want = pictures(g)

for scale, screen in ((1, None), (2, BIG)):
    with Game(build, windowed=True, depth=16, scale=scale, screen=screen) as g:
        shown = pictures(g)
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
