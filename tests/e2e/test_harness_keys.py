"""Key presses reach the game as a player's do, however late it looks:
- a quick double tap of 2 in the menu (xdotool's press, 100 ms apart), the first difficulty
  change of the run, goes through two difficulties: the game is woken by the first tap's
  release, not only when its nap ends;
- the harness's two presses of 2 in a row go through two difficulties more: the second comes
  only once the game has seen the first go up (while 2 is down the menu eats what comes);
- Escape pressed while the game is held still for a second (as a busy machine may hold it)
  still ends the game: a press that went down and up before the game ran again would be lost
  to a loop that polls key[]."""
import os
import signal
import threading
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import LARGE, Datafile, Texts, english_menu, start_game, wait_capture

build = build_dir_from_argv()
check = Checks()
data = Datafile(build)

with Game(build) as g, Texts(build) as texts:
    english_menu(g, data, texts)

    def shows(level):
        return lambda i: any(texts.shown((i, data), LARGE, (c, 31), "c", 320, 300,
                                         "Difficulty-" + level, share=0.7) for c in (16, 25))

    wait_capture(g, shows("Easy"), "easy difficulty at the start")
    for what, press, level in (
            ("a quick double tap of 2", lambda: g._x("xdotool", "key", "--delay", "100", "2",
                                                      "2"), "Hard"),
            ("the harness's two presses of 2", lambda: g.key("2", "2"), "Normal")):
        press()
        try:
            wait_capture(g, shows(level), "%s after %s" % (level, what), timeout=20)
        except HarnessError as e:
            check(False, str(e))

    start_game(g)
    os.kill(g.proc.pid, signal.SIGSTOP)
    press = threading.Thread(target=g.key, args=("Escape",))
    press.start()
    try:
        time.sleep(1.0)  # the stand-still a busy machine may impose, not a wait for the game
    finally:
        os.kill(g.proc.pid, signal.SIGCONT)
    press.join()
    try:
        g.wait_for_log("Game recorded", timeout=20)
        ended = True
    except HarnessError:
        ended = False
    check(ended, "Escape pressed while the game was held still did not end the game")

check.finish("key presses: two in a row both count, a game held still still sees the key")
