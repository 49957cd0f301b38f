"""Alt+Enter and F11 switch between the window and fullscreen on any screen, under a window
manager: fullscreen shows the same picture centred on the whole screen, and twice returns to the
same window at the same place with the same picture; the pointer keeps its place on the game's
picture; a paused game stays paused with the same world (F12 dumps) and goes on afterwards."""
# e2e-timeout: 300
import time

from harness import GAME_H, GAME_W, Checks, Game, HarnessError, build_dir_from_argv
from desktop import window_place
from journey import enter_menu, leave_after_game, xinput
from window_pictures import steady
from frame_dump import dump

build = build_dir_from_argv()
check = Checks(verbose=True)
SCREEN = (1024, 768)
CENTRED = ((SCREEN[0] - GAME_W) // 2, (SCREEN[1] - GAME_H) // 2)


def where_differ(a, b):
    """How many pixels of two pictures differ, and the box around them."""
    pts = a.far_from(b)
    if not pts:
        return "none differ"
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return "%d differ in (%d, %d)-(%d, %d)" % (len(pts), min(xs), min(ys), max(xs), max(ys))


SWITCH_KEYS = {"alt+Return": ("Alt_L", "Return"), "F11": ("F11",)}


def switch(g, keys, to, count, still=True):
    """Holds `keys` down until the log has named the switch to `to` ("fullscreen", "window")
    `count` times, so that the game sees them however late it looks on a busy machine; then
    waits until the picture stands still (`still`: a game playing on never does)."""
    line = "Display: %s." % to
    xi = xinput(g)
    names = SWITCH_KEYS[keys]
    for name in names:
        xi.key(name, True)
    try:
        deadline = time.time() + 30
        while g.log_lines().count(line) < count:
            if time.time() > deadline:
                raise HarnessError("no switch to %s within 30 s of %s" % (to, keys))
            time.sleep(0.05)
    finally:
        for name in reversed(names):
            xi.key(name, False)
    time.sleep(0.5)
    if still:
        steady(g.capture_screen, "the screen after the switch to %s" % to)


def picture_at(g, offset):
    keep = g.offset
    g.offset = offset
    try:
        return g.capture()
    finally:
        g.offset = keep


def round_trip(g, keys, what, at):
    """Switches to fullscreen and back with `keys`, the pointer at game position `at` (within the
    screen's range); checks the picture, the pointer and the window."""
    w = g.window()
    place, size = window_place(g, w), g.window_size(w)
    g.move(*at)
    time.sleep(0.5)
    picture = g.capture()
    pointer = g.pointer()
    log = g.log_lines()
    fulls, windows = log.count("Display: fullscreen."), log.count("Display: window.")
    switch(g, keys, "fullscreen", fulls + 1)
    full = g.capture_screen()
    shown = picture_at(g, CENTRED)
    check(shown.data == picture.data, "%s: fullscreen shows the same picture centred (%s)"
          % (what, where_differ(shown, picture)))
    check(full.count((0, 0, 0), (0, 0, 150, 100)) == 151 * 101,
          "%s: fullscreen is black around the picture" % what)
    g.offset = CENTRED
    check(g.pointer() == pointer, "%s: the pointer keeps its place (%r, %r)"
          % (what, g.pointer(), pointer))
    switch(g, keys, "window", windows + 1)
    w = g.window()
    check(window_place(g, w) == place and g.window_size(w) == size,
          "%s: back in the same window at the same place" % what)
    check(g.pointer() == pointer, "%s: back, the pointer keeps its place" % what)
    shown = g.capture()
    check(shown.data == picture.data, "%s: back, the same picture (%s)"
          % (what, where_differ(shown, picture)))


with Game(build, wm=True, screen=SCREEN, args=["--window"]) as g:
    g.wait_window()
    g.wait_for_log("Datafiles ready.", timeout=60)
    # The switch keys are held until the game has switched: a repeat would read as a second
    # press.
    xinput(g).repeat_off()
    time.sleep(1.0)
    round_trip(g, "alt+Return", "language screen", (300, 200))
    enter_menu(g)
    round_trip(g, "F11", "menu", (320, 300))

    g.move(320, 270)
    g.key("1")
    time.sleep(2.0)
    g.move(300, 200)
    g.key("p")
    time.sleep(0.5)
    shot = dump(g)
    round_trip(g, "alt+Return", "paused game", (300, 200))
    again = dump(g)
    differ = [i for i in range(len(shot)) if again and shot[i] != again[i]] if shot else None
    check(shot is not None and again == shot, "the paused world is the same after the round trip"
          " (%r differ, the first at %r)" % (len(differ or []), [(i % 640, i // 640) for i in (differ or [])[:3]]))
    g.key("p")
    time.sleep(1.0)
    check(dump(g) != shot, "the game goes on")
    switch(g, "F11", "fullscreen", 4, still=False)
    a = picture_at(g, CENTRED)
    time.sleep(0.5)
    check(picture_at(g, CENTRED).data != a.data, "the game plays on in fullscreen")
    g.key("Escape")
    g.wait_for_log("Game recorded", timeout=20)
    g.offset = CENTRED
    status = leave_after_game(g)
    check(status == 0, "exit status %r" % status)
    log = g.log_lines()
    check(log.count("Display: fullscreen.") == 4 and log.count("Display: window.") == 3,
          "the log names every switch")

check.finish("window and fullscreen: all checks passed")
