"""Stress of the display switch under the sanitizers: a game is switched away from and back
to a few hundred times in quick succession. Afterwards the game still plays, ends cleanly on
Escape, and the sanitizer build reports nothing. Registered only in the sanitizer build."""
import os
import random
import subprocess
import sys
import time

from harness import Game, HarnessError, build_dir_from_argv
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
        env = dict(os.environ, DISPLAY=g.display)
        other = subprocess.Popen(["xmessage", "-geometry", "+700+520", "-name", "zarnok-away",
                                  "somewhere else"], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 20
            wid = None
            while not wid:
                out = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname",
                                      "zarnok-away"], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, timeout=10).stdout.split()
                wid = out[0].decode() if out else None
                if not wid and time.time() > deadline:
                    raise HarnessError("the other window did not appear")
                time.sleep(0.1)
            rng = random.Random(7)
            for i in range(SWITCHES):
                g._x("xdotool", "windowfocus", "--sync", wid)
                time.sleep(rng.random() * 0.03)
                g._x("xdotool", "windowfocus", "--sync", game_window)
                time.sleep(rng.random() * 0.03)
                if not g.running():
                    raise HarnessError("the game died after %d switches: %s"
                                       % (i + 1, g.stderr_text()[-2000:]))
        finally:
            other.kill()
            other.wait()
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
