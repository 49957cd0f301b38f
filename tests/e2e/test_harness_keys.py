"""The harness's key presses reach a game however late it looks: Escape pressed while the game
is held still for a second (as a busy machine may hold it) still ends the game. A press that
went down and up before the game ran again would be lost to a loop that polls key[]."""
import os
import signal
import threading
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import enter_menu, start_game

build = build_dir_from_argv()
check = Checks()

with Game(build) as g:
    enter_menu(g)
    start_game(g)
    os.kill(g.proc.pid, signal.SIGSTOP)
    press = threading.Thread(target=g.key, args=("Escape",))
    press.start()
    try:
        time.sleep(1.0)
    finally:
        os.kill(g.proc.pid, signal.SIGCONT)
    press.join()
    try:
        g.wait_for_log("Game recorded", timeout=20)
        ended = True
    except HarnessError:
        ended = False
    check(ended, "Escape pressed while the game was held still did not end the game")

check.finish("key presses: a game held still still sees the key")
