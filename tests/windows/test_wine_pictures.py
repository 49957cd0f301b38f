"""What zarnok.exe shows in its Wine window equals the golden pictures (tests/golden) through the
game palette: the language screen, the menu and the story page, each as the window shows it. The
pointer, which the golden pictures leave out, is the only difference allowed: every differing
pixel lies inside one 48 x 48 square."""
import os

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks
from indexed_png import read_indexed_png
from window_pictures import changed, steady

build, win_dir = win_dir_from_argv()
check = Checks()
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
POINTER_BOX = 48


def differing(img, name):
    """The window pixels that are not the golden picture's colour: (count, bounding box)."""
    w, h, palette, rows = read_indexed_png(os.path.join(root, "tests", "golden", name + ".png"))
    xs, ys = [], []
    for y in range(h):
        row = rows[y]
        for x in range(w):
            want = palette[row[x]]
            got = img.pixel(x, y)
            if any(abs(a - b) > 4 for a, b in zip(got, want)):
                xs.append(x)
                ys.append(y)
    if not xs:
        return 0, None
    return len(xs), (min(xs), min(ys), max(xs), max(ys))


def holds(img, name):
    n, box = differing(img, name)
    print("%s: %d differing pixels in %r" % (name, n, box))
    ok = n == 0 or (box[2] - box[0] < POINTER_BOX and box[3] - box[1] < POINTER_BOX)
    check(ok, "%s: %d pixels differ from the golden picture, within %r" % (name, n, box))
    if not ok and os.environ.get("ZARNOK_E2E_KEEP"):
        img.save(os.path.join(g.workdir, name + "-wine.png"))


with WineGame(build, win_dir, windowed=True) as g:
    g.wait_for_log("Datafiles ready.", timeout=120)
    g.wait_window(timeout=30)
    language = steady(g.capture, "the language screen")
    holds(language, "language")
    g.key("2")
    changed(g.capture, language, "the language screen did not give way to the menu")
    menu = steady(g.capture, "the menu")
    holds(menu, "menu_hover1_en")  # the pointer starts in the middle, over Start Game
    g.key("3")
    changed(g.capture, menu, "the menu did not give way to the story")
    holds(steady(g.capture, "the story page"), "story_en")

check.finish("the Wine window shows the golden language screen, menu and story page")
