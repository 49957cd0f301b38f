"""The X server goes away under the game: in the menu, in play, at the name entry and on the
table. Every run ends by itself within seconds, not by a signal, with the status of a lost
display, the log's last lines telling so, and the table file old or new.
ZARNOK_DISPLAY_RUNS=N repeats the four moments N times."""
# e2e-timeout: 600
import os
import random
import signal
import time

from harness import Checks, Game, build_dir_from_argv
from table_runs import LOW_TABLE, end_game, into_game, names, old_or_new, table_loads

build = build_dir_from_argv()
check = Checks()
LOST_STATUS = 1
ENDING = ["Display lost.", "DEBUG SESSION closed."]

rng = random.Random(int(os.environ.get("ZARNOK_DISPLAY_SEED", "11")))
rounds = int(os.environ.get("ZARNOK_DISPLAY_RUNS", "1"))
tally = {}
for _ in range(rounds):
    for moment in ("menu", "game", "entry", "table"):
        with Game(build, start=False) as g:
            with open(g.path("TOPTEN2.DAT"), "wb") as f:
                f.write(LOW_TABLE)
            g.start()
            try:
                g.wait_for_log("Datafiles ready.", timeout=60)
                if moment == "menu":
                    g.wait_window(timeout=30)
                    time.sleep(1.0)
                    g.key("2")
                else:
                    into_game(g)
                    if moment != "game":
                        end_game(g, table_loads(g))
                        g.type("Xy")
                    if moment == "table":
                        g.key("Return")
                        g.wait_for_log("Score save.", timeout=20)
                time.sleep(rng.uniform(0.0, 1.5))
                os.killpg(g.xvfb.pid, signal.SIGKILL)
                g.xvfb.wait(5)
                status = g.wait_exit(timeout=20)
            except Exception as e:
                check(False, "%s: %s" % (moment, e))
                continue
            with open(g.path("TOPTEN2.DAT"), "rb") as f:
                blob = f.read()
            kind = old_or_new(blob, LOW_TABLE)
            ok = check(status == LOST_STATUS, "%s: exit status %r\n%s" % (moment, status,
                                                                       g.stderr_text()))
            ok = check(g.log_lines()[-2:] == ENDING,
                       "%s: log ends %r" % (moment, g.log_lines()[-3:])) and ok
            ok = check(kind is not None, "%s: table neither old nor new: %r"
                       % (moment, names(blob))) and ok
            if moment == "table":
                ok = check(kind == "new", "%s: the saved table was lost" % moment) and ok
            tally[(moment, kind)] = tally.get((moment, kind), 0) + 1
            print("%-6s status %r, table %s%s" % (moment, status, kind, "" if ok else "  FAILED"))

print(", ".join("%s %s: %d" % (m, k, n) for (m, k), n in sorted(tally.items(), key=str)))
check.finish("lost display: ok")
