"""The window's close button under a window manager (openbox's Alt+F4 sends WM_DELETE_WINDOW),
on every screen: the program ends through its normal shutdown with status 0 (the player asked
for it), the log's last line is the session's closing line, a name being typed is kept as far
as it was typed, and a game in play brings no entry."""
# e2e-timeout: 400
import time

from harness import Checks, Game, build_dir_from_argv
from desktop import close_window
from table_runs import LOW_TABLE, end_game, into_game, names, old_or_new, table_loads

build = build_dir_from_argv()
check = Checks()
CLOSED = "DEBUG SESSION closed."


def reach(g, moment):
    g.wait_for_log("Datafiles ready.", timeout=60)
    if moment == "language":
        g.wait_window(timeout=30)
        time.sleep(1.0)
        return
    if moment == "menu":
        g.wait_window(timeout=30)
        time.sleep(1.0)
        g.key("2")
        time.sleep(1.0)
        return
    into_game(g)
    if moment == "game":
        time.sleep(1.0)
        return
    end_game(g, table_loads(g))
    g.type("Cl")
    time.sleep(0.5)
    if moment == "table":
        g.key("Return")
        g.wait_for_log("Score save.", timeout=20)
        time.sleep(1.0)


# What the table holds after each moment: (kind, first name).
EXPECTED = {"language": ("old", None), "menu": ("old", None), "game": ("old", None),
            "entry": ("new", "Cl.................."), "table": ("new", "Cl..................")}

for moment, (kind_wanted, name_wanted) in EXPECTED.items():
    with Game(build, start=False, wm=True) as g:
        with open(g.path("TOPTEN2.DAT"), "wb") as f:
            f.write(LOW_TABLE)
        g.start()
        try:
            reach(g, moment)
            close_window(g, g.window())
            status = g.wait_exit(timeout=20)
        except Exception as e:
            check(False, "%s: %s" % (moment, e))
            continue
        with open(g.path("TOPTEN2.DAT"), "rb") as f:
            blob = f.read()
        kind = old_or_new(blob, LOW_TABLE)
        last = g.log_lines()[-1:]
        ok = check(status == 0, "%s: exit status %r" % (moment, status))
        ok = check(last == [CLOSED], "%s: last log line %r" % (moment, last)) and ok
        ok = check(kind == kind_wanted, "%s: table %s, not %s: %r"
                   % (moment, kind, kind_wanted, names(blob)[:1])) and ok
        if name_wanted:
            ok = check(names(blob)[0] == name_wanted, "%s: name %r" % (moment, names(blob)[0])) and ok
        print("%-9s status %r, table %s%s" % (moment, status, kind, "" if ok else "  FAILED"))

check.finish("close button: ok")
