"""Debug mode and joke mode switched on from the main menu (keys d and j) and seen in a game:
the menu marks both; in the game's F12 dump the debug overlay shows its text rows and the two
aiming lines from the cannons to the crosshair; shells fired upward in joke mode come down
again in an arc instead of flying straight off the screen."""
import os
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import (BUILTIN, HOLD, RELOAD, Datafile, Texts, click, english_menu,
                     leave_after_game, request_dump, shell_moves, wait_capture, wait_dump)

build = build_dir_from_argv()
check = Checks()


SHELL_FRAMES = list(range(161, 169))
data = Datafile(build, SHELL_FRAMES)
# The overlay's rows as they start (the values after them vary), and the two music rows, which
# are whole without sound.
OVERLAY = [(10, "ldeg "), (20, "lrad "), (30, "lv "), (50, "ld_x "), (60, "rd_x "), (70, "Wave: 1"),
           (80, "SOS: "), (90, "MOS: "), (100, "BOS: "), (110, "animStackTop: "),
           (120, "shotStackTop: "), (130, "enmyStackTop: "), (140, "DUMB plyr: 0"),
           (150, "DUMB duh : 0")]


def builtin(where, x, y, text):
    return texts.shown(where, BUILTIN, (15, 0), "l", x, y, text)


def on_line(dump, a, b, samples=9):
    """Whether colour 15 lies on the line from a to b at evenly spaced points (1 pixel slack)."""
    hits = 0
    for k in range(1, samples + 1):
        x = round(a[0] + (b[0] - a[0]) * k / (samples + 1))
        y = round(a[1] + (b[1] - a[1]) * k / (samples + 1))
        if any(dump.at(x + dx, y + dy) == 15 for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            hits += 1
    return hits == samples


with Game(build, windowed=True, sound=False) as g, Texts(build) as texts:
    try:
        english_menu(g, data, texts)
        g.key("d")
        wait_capture(g, lambda i: builtin((i, data), 0, 0, "DEBUG"), "DEBUG in the menu")
        g.key("j")
        wait_capture(g, lambda i: builtin((i, data), 0, 8, "JOKE MODE")
                     and builtin((i, data), 0, 0, "DEBUG"), "JOKE MODE in the menu")
        g.key("1")
        crosshair = (330, 200)
        g._x("xdotool", "mousemove", str(crosshair[0] + g.offset[0]),
             str(crosshair[1] + g.offset[1]))

        def overlay_shown(d):
            return all(builtin(d, 10, y, text) for y, text in OVERLAY)

        dump = wait_dump(g, overlay_shown, "debug overlay rows", timeout=30)
        dump = wait_dump(g, lambda d: on_line(d, (25, 295), crosshair)
                         and on_line(d, (614, 295), crosshair), "aiming lines", timeout=15)

        # Joke mode: shells fired steeply upward turn and fall. Flying straight they would only
        # ever climb, and leave through the top edge.
        shell_colours = data.colours(SHELL_FRAMES) - {15}
        for shot in range(3):
            # Each press held until the game has looked at it, so that a tick sees it however
            # busy the machine; then the crosshair aside, and on purpose a cannon's reload time
            # (12 ticks) on the clock before the next: the three shells are followed together.
            click(g, 120, 40, hold=HOLD)
            g.move(600, 20)
            time.sleep(RELOAD)
        # (The cannon's own body, left of x 60, has the shells' colours too.)
        moves, seen = shell_moves(g, shell_colours, (60, 0, 320, 278), 3.0)
        print("shell moves:", moves)
        check(any(dy > 3 for _, dy in moves), "no joke shell seen falling: %r" % moves)
        check(seen and min(y for _, y in seen) > 60, "joke shells flew up to %r" % seen)
        g.key("Escape")
        status = leave_after_game(g)
        check(status == 0, "exit status %r" % status)
    except HarnessError as e:
        check(False, str(e))
        try:
            request_dump(g, timeout=5).image(data).save(os.path.join(g._private, "failed.png"))
        except HarnessError:
            pass
        os.environ["ZARNOK_E2E_KEEP"] = "1"

check.finish("debug and joke journey: ok")
