"""Starting and leaving zarnok.exe under Wine as a player does, again and again: the language
screen, English with the key 2, the pointer moved over the menu, Escape; each time the game
ends with 0 and its log is the one Linux writes, shutdown rows included. Each start finds the
pointer over the window where the last run left it. (Allegro's windowed DirectDraw driver used
to wait for its window thread while holding a lock that thread was waiting for, inside
set_gfx_mode(GFX_TEXT): about half of such exits hung. And its window thread could sleep in
GetMessage while install_mouse waited for it: now and then a start hung.)"""
# e2e-timeout: 300
import os
import time

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks, HarnessError
from startup_rows import expected_run, match_log
from window_pictures import changed, steady

EXITS = 8

build, win_dir = win_dir_from_argv()
check = Checks()

with WineGame(build, win_dir, windowed=True, start=False) as g:
    for run in range(EXITS):
        # One prefix for every run, so that Wine's server stays up between them.
        for f in (g._stdout, g._stderr):
            if f is not None:
                f.close()
        if os.path.exists(g.path("DEBUG.TXT")):
            os.remove(g.path("DEBUG.TXT"))
        g.start()
        try:
            g.wait_for_log("Datafiles ready.", timeout=120)
            g.wait_window(timeout=60)
            language = steady(g.capture, "the language screen")
            g.key("2")
            changed(g.capture, language, "the language screen did not give way to the menu")
            for x, y in ((200, 280), (440, 330), (320, 400)):
                sx, sy = g.to_screen(x, y)
                g._x("xdotool", "mousemove", "--sync", str(sx), str(sy))
            time.sleep(0.3)
            g._x("xdotool", "keydown", "Escape", "sleep", "0.3", "keyup", "Escape")
            status = g.wait_exit(60)
        except HarnessError as e:
            check(False, "exit %d: %s (last row %r)" % (run + 1, str(e).splitlines()[0],
                                                        g.log_lines()[-1:]))
            break
        check(status == 0, "exit %d: status %r" % (run + 1, status))
        problem = match_log(g.log_lines(), expected_run(False, True))
        check(problem is None, "exit %d: the log differs from Linux's: %s" % (run + 1, problem))

check.finish("%d exits with Escape under Wine, each with Linux's log" % EXITS)
