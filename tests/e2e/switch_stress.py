"""Stress of the display switch under the sanitizers: a game is switched away from and back
to a few hundred times in quick succession. Afterwards the game still plays, ends cleanly on
Escape, and the sanitizer build reports nothing. Registered only in the sanitizer build."""
import random
import sys
import time

from harness import Game, HarnessError, build_dir_from_argv
from focus import OtherWindow
from journey import leave_after_game

build = build_dir_from_argv()
SWITCHES = 300


def main():
    with Game(build, windowed=True, sound=False,
              extra_env={"ASAN_OPTIONS": "abort_on_error=0:halt_on_error=1",
                         "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1"}) as g:
        game_window = g.wait_window(timeout=60)
        g.wait_for_log("Datafiles ready.", timeout=60)
        g.key("2")
        time.sleep(1.0)
        g.key("1")
        time.sleep(2.0)
        other = OtherWindow(g)
        try:
            rng = random.Random(7)
            for i in range(SWITCHES):
                other.focus()
                time.sleep(rng.random() * 0.03)
                g._x("xdotool", "windowfocus", "--sync", game_window)
                time.sleep(rng.random() * 0.03)
                if not g.running():
                    raise HarnessError("the game died after %d switches: %s"
                                       % (i + 1, g.stderr_text()[-2000:]))
        finally:
            other.close()
        time.sleep(1.0)
        a = g.capture()
        time.sleep(0.5)
        moving = g.capture().data != a.data
        g.key("Escape")
        status = leave_after_game(g, timeout=120)
        report = g.stderr_text()
        bad = [l for l in report.splitlines()
               if "AddressSanitizer" in l or "runtime error" in l or "LeakSanitizer" in l]
        ok = moving and status == 0 and not bad
        print("switches: %d, game moving afterwards: %s, exit status: %r, sanitizer lines: %d"
              % (SWITCHES, moving, status, len(bad)))
        for l in bad[:20]:
            print("  " + l)
        return 0 if ok else 1


sys.exit(main())
