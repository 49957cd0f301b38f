"""The table's and the log's files as an ordinary player's machine may present them, each run
end to end with the real game as an unprivileged user: keys pressed in play never reach the
name; the table is written through a link to its target, never through a link planted at its
temporary name, and stale temporary files of killed saves go; a read-only table is left alone;
a writable table in a directory the player cannot write is still saved; a FIFO as the table or
as the log neither hangs the game nor gets written over."""
# e2e-timeout: 400
import os
import stat

from harness import Checks, Game, build_dir_from_argv
from journey import click, enter_menu, next_picture, settle
from table_runs import LOW_TABLE, end_game, into_game, names, old_or_new, table_loads

build = build_dir_from_argv()
check = Checks()
TABLE = "TOPTEN2.DAT"
TYPED = "Ab"
STORED = "Ab.................."


def dead_pid():
    pid = os.fork()
    if pid == 0:
        os._exit(0)
    os.waitpid(pid, 0)
    return pid


def write(path, blob, uid, gid, mode):
    with open(path, "wb") as f:
        f.write(blob)
    os.chown(path, uid, gid)
    os.chmod(path, mode)


def play_and_name(g, loads_before, in_play_keys=()):
    """A game with keys pressed during play, ended at once, and the name typed at the prompt."""
    into_game(g)
    for k in in_play_keys:
        g.key(k)
    end_game(g, loads_before)
    g.type(TYPED)
    g.key("Return")


def finish(g, what):
    # The keys before have been seen, the Return of a name prompt too (Game.key): its save is
    # made as the key is read, and quit() leaves from whatever screen is up.
    status = g.quit(timeout=60)
    check(status == 0, "%s: exit status %r" % (what, status))


# 1. Keys in play, a linked table, a link planted at the temporary name, a stale temporary file.
with Game(build, ordinary=True, start=False) as g:
    uid, gid = g.user_ids()
    shared = os.path.join(os.path.dirname(g.workdir), os.path.basename(g.workdir) + "-shared")
    os.mkdir(shared)
    os.chown(shared, uid, gid)
    try:
        target = os.path.join(shared, TABLE)
        write(target, LOW_TABLE, uid, gid, 0o644)
        os.symlink(os.path.join("..", os.path.basename(shared), TABLE), g.path(TABLE))
        stale = "%s.%d.tmp" % (target, dead_pid())
        write(stale, b"half a table", uid, gid, 0o644)
        victim = os.path.join(shared, "victim")
        write(victim, b"someone else's file", uid, gid, 0o644)

        g.start()
        # The attacker's link, at the name this very process will use for its temporary file.
        planted = "%s.%d.tmp" % (target, g.proc.pid)
        os.symlink(victim, planted)
        g.wait_for_log("Datafiles ready.", timeout=60)
        play_and_name(g, table_loads(g), in_play_keys=("q", "Return"))
        g.wait_for_log("Score save.", timeout=20)
        finish(g, "link run")

        check(os.path.islink(g.path(TABLE)), "the link to the shared table was replaced")
        with open(target, "rb") as f:
            blob = f.read()
        check(old_or_new(blob, LOW_TABLE) == "new", "the shared table did not get the new row")
        check(names(blob)[:1] == [STORED], "stored name %r (keys from play reached the entry?)"
              % names(blob)[:1])
        with open(victim, "rb") as f:
            check(f.read() == b"someone else's file", "the planted link's target was written")
        check(not os.path.lexists(stale), "the stale temporary file is still there")
        left = sorted(n for n in os.listdir(shared) if n.endswith(".tmp"))
        check(left == [], "temporary files left: %r" % left)
    finally:
        for n in os.listdir(shared):
            os.remove(os.path.join(shared, n))
        os.rmdir(shared)

# 2. A read-only table in the player's own directory: left alone, no temporary file.
with Game(build, ordinary=True, start=False) as g:
    write(g.path(TABLE), LOW_TABLE, 0, 0, 0o644)
    before = os.stat(g.path(TABLE))
    g.start()
    g.wait_for_log("Datafiles ready.", timeout=60)
    play_and_name(g, table_loads(g))
    finish(g, "read-only run")
    after = os.stat(g.path(TABLE))
    with open(g.path(TABLE), "rb") as f:
        check(f.read() == LOW_TABLE, "the read-only table was changed")
    check((after.st_ino, after.st_uid, after.st_mode) == (before.st_ino, before.st_uid,
                                                         before.st_mode),
          "the read-only table was replaced: owner %d mode %o" % (after.st_uid, after.st_mode))
    check("Score save." not in g.log_lines(), "a save was claimed")
    check(not [n for n in os.listdir(g.workdir) if n.endswith(".tmp")], "temporary file left")

# 3. A writable table (and log) in a directory the player cannot write: saved in place.
with Game(build, ordinary=True, start=False) as g:
    os.chown(g.workdir, 0, 0)
    os.chmod(g.workdir, 0o755)
    write(g.path(TABLE), LOW_TABLE, 0, 0, 0o666)
    write(g.path("DEBUG.TXT"), b"", 0, 0, 0o666)
    g.start()
    g.wait_for_log("Datafiles ready.", timeout=60)
    play_and_name(g, table_loads(g))
    g.wait_for_log("Score save.", timeout=20)
    finish(g, "unwritable-directory run")
    with open(g.path(TABLE), "rb") as f:
        blob = f.read()
    check(old_or_new(blob, LOW_TABLE) == "new" and names(blob)[0] == STORED,
          "the new entry was lost: %r" % names(blob)[:2])
    check(os.stat(g.path(TABLE)).st_uid == 0, "the table changed owner")

# 4. A FIFO as the log: the game starts, plays and ends; the FIFO stays a FIFO.
with Game(build, ordinary=True, start=False) as g:
    uid, gid = g.user_ids()
    os.mkfifo(g.path("DEBUG.TXT"), 0o666)
    os.chown(g.path("DEBUG.TXT"), uid, gid)
    write(g.path(TABLE), LOW_TABLE, uid, gid, 0o644)
    g.start()
    try:
        into_game(g)
        end_game(g)
        g.type(TYPED)
        g.key("Return")
        finish(g, "log FIFO run")
    except Exception as e:
        check(False, "log FIFO run: %s" % e)
    check(stat.S_ISFIFO(os.lstat(g.path("DEBUG.TXT")).st_mode), "the log FIFO was replaced")
    with open(g.path(TABLE), "rb") as f:
        check(names(f.read())[0] == STORED, "the game's row is missing from the new table")

# 5. A FIFO as the table: Top 10 and the ranking after a game read the defaults without
# hanging, and the FIFO is not written over.
with Game(build, ordinary=True, start=False) as g:
    uid, gid = g.user_ids()
    os.mkfifo(g.path(TABLE), 0o666)
    os.chown(g.path(TABLE), uid, gid)
    g.start()
    enter_menu(g)
    menu = settle(g)
    try:
        g.key("4")
        g.wait_for_log("Score reset.", timeout=10)
        # The click is held until the table has seen it go up: the menu is back then.
        click(g, 320, 470)
        menu = settle(g)
    except Exception as e:
        check(False, "Top 10 with a FIFO: %s" % e)
    loads = table_loads(g)
    g.key("1")
    next_picture(g, menu, "a game after the menu")
    end_game(g, loads)
    finish(g, "table FIFO run")
    check(stat.S_ISFIFO(os.lstat(g.path(TABLE)).st_mode), "the table FIFO was replaced")
    check("Score save." not in g.log_lines(), "a save into the FIFO was claimed")
    check(g.log_lines()[-1:] == ["DEBUG SESSION closed."], "log ends %r" % g.log_lines()[-1:])

check.finish("hostile files: ok")
