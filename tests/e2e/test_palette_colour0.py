"""Colour 0 is black on the screen even when the datafile's palette says otherwise: the main
menu of a datafile whose palette entry 0 is magenta looks exactly like the real one's."""
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from startup_rows import ROW

BLACK = (0, 0, 0)
MAGENTA = (255, 0, 255)

build = build_dir_from_argv()
check = Checks()


def menu_picture(datafile):
    """The main menu after English was chosen, once two captures in a row agree."""
    with Game(build, datafile=datafile) as g:
        g.wait_for_log(ROW[25], timeout=30)
        g.wait_window(timeout=30)
        language = g.wait_for_picture(min_colours=3, timeout=30)
        g.key("2")
        deadline = time.time() + 30
        last = None
        while True:
            img = g.capture()
            if img.data != language.data and last is not None and img.data == last.data:
                break
            if time.time() > deadline:
                raise HarnessError("the main menu did not settle (%s)" % datafile)
            last = img
            time.sleep(0.3)
        check(g.quit(timeout=60) == 0, "%s: exit status" % datafile)
        return img


real = menu_picture("good")
altered = menu_picture("magenta0")
real_black, altered_black = real.count(BLACK), altered.count(BLACK)
check(real_black > 0, "the menu shows no colour 0 at all, so this run proves nothing")
check(altered_black == real_black,
      "black pixels: %d with a magenta colour 0, %d with the real palette"
      % (altered_black, real_black))
check(altered.count(MAGENTA) == real.count(MAGENTA), "colour 0 shows as magenta")

check.finish("ok")
