"""zarnok.exe in a folder its player cannot write (Program Files): the player's files go to
%APPDATA%\\Zarnok, made on the first start. Run as another user (nobody, when the tests run as
root, for whom no mode bit stops a write) with the exe's folder not theirs to write: the game
starts, makes the folder and writes DEBUG.TXT and allegro.cfg there; the next start loads
its table from there and saves a game's row and recording there; the exe's folder is left
as it was."""
import os
import time

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks, HarnessError
from table_runs import LOW_TABLE, end_game, hold, into_game, names, table_loads

build, win_dir = win_dir_from_argv()
check = Checks()


class AppDataGame(WineGame):
    """Reads the log from %APPDATA%\\Zarnok of the user the game runs as."""

    def appdata(self):
        users = os.path.join(self.prefix, "drive_c", "users")
        for user in sorted(os.listdir(users)):
            folder = os.path.join(users, user, "AppData", "Roaming", "Zarnok")
            if os.path.isdir(folder):
                return folder
        return None

    def path(self, name):
        # The game's own files live in %APPDATA%\Zarnok once it is made; before that, and for
        # the zip's own files, in the exe's folder.
        folder = self.appdata() if self.prefix else None
        if folder and name not in ("zarnok.exe", "ZRNKDAT2.DAT"):
            return os.path.join(folder, name)
        return os.path.join(self.workdir, name)


with AppDataGame(build, win_dir, windowed=True, readonly=True, start=False) as g:
    before = sorted(os.listdir(g.workdir))
    # The first start makes the folder; Escape in the menu ends it.
    g.start()
    status = None
    try:
        g.wait_for_log("Datafiles ready.", timeout=120)
        g.wait_window(timeout=60)
        time.sleep(1.0)
        g.key("2")
        time.sleep(1.0)
        hold(g, "Escape")
        status = g.wait_exit(60)
    except HarnessError as e:
        check(False, "first start: %s" % e)
    check(status == 0, "first start: exit status %r" % status)
    folder = g.appdata()
    check(folder is not None, "no %APPDATA%\\Zarnok was made")
    if folder:
        print("first start made %s: %s" % (os.path.relpath(folder, g.prefix),
                                         " ".join(sorted(os.listdir(folder)))))
        check({"DEBUG.TXT", "allegro.cfg"} <= set(os.listdir(folder)),
              "the first start left %r" % os.listdir(folder))
        check("Startup successful." in g.log_lines(), "DEBUG.TXT in %APPDATA% lacks the start-up")
        # The second start finds its table there and saves a game into it.
        table = os.path.join(folder, "TOPTEN2.DAT")
        with open(table, "wb") as f:
            f.write(LOW_TABLE)
        os.chown(table, *g.user_ids())
        g.start()
        try:
            g.wait_for_log("Datafiles ready.", timeout=120)
            into_game(g)
            time.sleep(2)
            end_game(g, table_loads(g))
            g.type("Ro")
            g.key("Return")
            g.wait_for_log("Score save.", timeout=30)
        except HarnessError as e:
            check(False, "second start: %s" % e)
        check("Score load." in g.log_lines(), "the second start did not load its table")
        first = names(open(table, "rb").read())[:1]
        check(first == ["Ro.................."], "the table's first row %r" % first)
        check(os.path.isfile(os.path.join(folder, "LASTGAME.ZRP")), "no LASTGAME.ZRP beside it")
        print("second start left: %s" % " ".join(sorted(os.listdir(folder))))
    check(sorted(os.listdir(g.workdir)) == before,
          "the exe's folder changed: %r, was %r" % (sorted(os.listdir(g.workdir)), before))

check.finish("zarnok.exe in a read-only folder keeps its files in %APPDATA%\\Zarnok")
