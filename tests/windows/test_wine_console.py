"""The console's events end zarnok.exe as the player would, as the signals do on Linux
(tests/e2e/test_quit_signals.py): the game leaves through its normal shutdown, DEBUG.TXT's last
line is the session's closing line, the table file holds the old table or the new one, and the
exit status is Linux's for the matching signal: Ctrl+C 130 (SIGINT), Ctrl+Break 149 (SIGBREAK,
Windows' own), closing the console 129 (SIGHUP). zarnok_consolectl.exe starts the game in its
console and sends the event: Ctrl+C through GenerateConsoleCtrlEvent in a console window
(wineconsole), Ctrl+Break and the close by a thread at kernelbase's CtrlRoutine, as Windows'
console host delivers them, since Wine's console sends neither. Started with no console at
all (from Explorer), the game plays and quits with Escape as usual."""
import os
import shutil
import time

from wine_harness import WineGame, helper_exe, win_dir_from_argv, wine_path
from harness import Checks, HarnessError
from table_runs import LOW_TABLE, end_game, hold, into_game, names, old_or_new, table_loads

build, win_dir = win_dir_from_argv()
check = Checks()
CLOSED = "DEBUG SESSION closed."
CONSOLECTL = helper_exe(win_dir, "zarnok_consolectl.exe")


class ConsoleGame(WineGame):
    """zarnok.exe started by zarnok_consolectl.exe in `mode`; in_window gives the helper a
    console window of its own (wineconsole), the only console whose Ctrl+C Wine passes on."""

    def __init__(self, mode, in_window, *a, **kw):
        self.mode = mode
        self.in_window = in_window
        self.result = None
        super().__init__(*a, **kw)

    def command(self):
        shutil.copyfile(CONSOLECTL, self.path("zarnok_consolectl.exe"))
        self.result = os.path.join(self._private, "result.txt")
        cmd = [self.path("zarnok_consolectl.exe"), wine_path(self.result), self.mode,
               wine_path(self.path("zarnok.exe"))]
        return ["wine"] + (["wineconsole"] if self.in_window else []) + cmd

    def send(self):
        open(self.result + ".go", "w").close()

    def exit_code(self, timeout=60):
        """The game's exit code as the helper saw it (None when it did not end)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.result):
                text = open(self.result).read().split()
                if len(text) == 2 and text[0] == "exit":
                    return int(text[1])
                if len(text) >= 2:
                    raise HarnessError("zarnok_consolectl: %s" % " ".join(text))
            time.sleep(0.2)
        raise HarnessError("the game did not end within %ss" % timeout)


def to_menu(g):
    g.wait_window(timeout=60)
    time.sleep(1.0)
    g.key("2")
    time.sleep(1.0)


def to_entry(g):
    into_game(g)
    end_game(g, table_loads(g))
    g.type("Si")
    time.sleep(0.5)


# (what, mode, console window, where the event comes, the status it ends with)
PLAN = [("Ctrl+C in the menu", "ctrl-c", True, to_menu, 130),
        ("Ctrl+Break in a game", "ctrl-break", False, lambda g: (into_game(g), time.sleep(2)), 149),
        ("closing the console in the name entry", "close", False, to_entry, 129)]

for what, mode, in_window, reach, expected in PLAN:
    with ConsoleGame(mode, in_window, build, win_dir, windowed=True, start=False) as g:
        with open(g.path("TOPTEN2.DAT"), "wb") as f:
            f.write(LOW_TABLE)
        g.start()
        try:
            g.wait_for_log("Datafiles ready.", timeout=120)
            reach(g)
            g.send()
            status = g.exit_code()
        except HarnessError as e:
            check(False, "%s: %s" % (what, e))
            continue
        blob = open(g.path("TOPTEN2.DAT"), "rb").read()
        kind = old_or_new(blob, LOW_TABLE)
        last = g.log_lines()[-1:]
        ok = check(status == expected, "%s: exit status %r, not %d" % (what, status, expected))
        ok = check(last == [CLOSED], "%s: last log line %r" % (what, last)) and ok
        ok = check(kind is not None, "%s: the table is neither old nor new: %r"
                   % (what, names(blob))) and ok
        if mode == "close":
            # A name being typed is saved as far as it was typed.
            ok = check(kind == "new" and names(blob)[0].rstrip(".") in ("", "S", "Si"),
                       "%s: the table's first row %r" % (what, names(blob)[:1])) and ok
        print("%-40s status %d, table %s%s" % (what, status, kind, "" if ok else "  FAILED"))

# No console: the game started from Explorer plays on; Escape in the menu ends it with 0.
with ConsoleGame("detached", False, build, win_dir, windowed=True) as g:
    try:
        g.wait_for_log("Datafiles ready.", timeout=120)
        to_menu(g)
        hold(g, "Escape")
        status = g.exit_code()
    except HarnessError as e:
        status = str(e)
    check(status == 0, "without a console: exit status %r" % status)
    last = g.log_lines()[-1:]
    check(last == [CLOSED], "without a console: last log line %r" % last)
    print("%-40s status %r" % ("without a console, Escape in the menu", status))

check.finish("the console's events end zarnok.exe as the signals end the Linux game")
