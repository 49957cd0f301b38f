"""SIGTERM, SIGINT and SIGHUP at moments of a game, the name entry, the table and the menu: the
game ends through its normal shutdown with the status 128 + signal, the log's last line is the
session's closing line, and the table file holds the old table or the new one (a name being
typed is kept as far as it was typed). ZARNOK_SIGNAL_RUNS=N runs N runs at random moments
instead of one run per moment."""
# e2e-timeout: 600
import os
import random
import signal
import time

from harness import Checks, Game, build_dir_from_argv
from table_runs import LOW_TABLE, end_game, into_game, names, old_or_new, table_loads

build = build_dir_from_argv()
check = Checks()
CLOSED = "DEBUG SESSION closed."
SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def reach(g, moment, rng):
    """Drives the game to `moment` and waits a random part of a second or more there."""
    g.wait_for_log("Datafiles ready.", timeout=60)
    if moment == "menu":
        g.wait_window(timeout=30)
        time.sleep(1.0)
        g.key("2")
        time.sleep(rng.uniform(0.2, 2.0))
        return
    into_game(g)
    if moment == "game":
        time.sleep(rng.uniform(0.0, 4.0))
        return
    end_game(g, table_loads(g))
    if moment == "entry":
        g.type("Sig"[:rng.randint(0, 3)])
        time.sleep(rng.uniform(0.0, 1.0))
        return
    g.type("Sig")
    g.key("Return")
    g.wait_for_log("Score save.", timeout=20)
    time.sleep(rng.uniform(0.0, 2.0))


runs = int(os.environ.get("ZARNOK_SIGNAL_RUNS", "0"))
rng = random.Random(int(os.environ.get("ZARNOK_SIGNAL_SEED", "7")))
if runs:
    plan = [(rng.choice(("game", "entry", "table")), rng.choice(SIGNALS)) for _ in range(runs)]
else:
    plan = [("game", signal.SIGTERM), ("entry", signal.SIGINT), ("table", signal.SIGHUP),
            ("menu", signal.SIGTERM)]

tally = {}
for moment, sig in plan:
    what = "%s/%s" % (moment, signal.Signals(sig).name)
    with Game(build, start=False) as g:
        with open(g.path("TOPTEN2.DAT"), "wb") as f:
            f.write(LOW_TABLE)
        g.start()
        try:
            reach(g, moment, rng)
            g.proc.send_signal(sig)
            status = g.wait_exit(timeout=20)
        except Exception as e:
            check(False, "%s: %s" % (what, e))
            continue
        with open(g.path("TOPTEN2.DAT"), "rb") as f:
            blob = f.read()
        kind = old_or_new(blob, LOW_TABLE)
        last = g.log_lines()[-1:]
        ok = check(status == 128 + sig, "%s: exit status %r" % (what, status))
        ok = check(last == [CLOSED], "%s: last log line %r" % (what, last)) and ok
        ok = check(kind is not None, "%s: table is neither old nor new: %r" % (what, names(blob))) and ok
        if moment == "table":
            ok = check(kind == "new" and names(blob)[0] == "Sig.................",
                       "%s: the saved row is gone: %r" % (what, names(blob)[:1])) and ok
        if moment == "entry" and kind == "new":
            ok = check(names(blob)[0].rstrip(".") in ("", "S", "Si", "Sig"),
                       "%s: name %r" % (what, names(blob)[0])) and ok
        tally[(moment, kind)] = tally.get((moment, kind), 0) + 1
        print("%-14s status %d, table %s%s" % (what, status, kind, "" if ok else "  FAILED"))

print("runs: %d; %s" % (len(plan), ", ".join("%s %s: %d" % (m, k, n)
                                              for (m, k), n in sorted(tally.items(), key=str))))
check.finish("quit signals: ok")
