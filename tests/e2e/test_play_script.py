"""The launcher behind `make play`: without a display it says in one line how to run the game
instead; with one it starts the game from the run directory it was given."""
import os
import subprocess
import tempfile
import shutil

from harness import Checks, Game, build_dir_from_argv
from startup_rows import ROW

build = build_dir_from_argv()
script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "play.sh")
check = Checks()


# No display: one line of advice, non-zero status, and no game started.
run_dir = tempfile.mkdtemp(prefix="zarnok-play-")
try:
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    r = subprocess.run([script, build, os.path.join(run_dir, "run")], env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    lines = r.stderr.decode().strip().splitlines()
    check(r.returncode != 0, "play.sh without a display exits with %d" % r.returncode)
    check(len(lines) == 1 and "xvfb-run" in lines[0], "advice: %r" % lines)
    check(not os.path.exists(os.path.join(run_dir, "run", "DEBUG.TXT")), "game ran without X")
finally:
    shutil.rmtree(run_dir, ignore_errors=True)

# With a display: the launcher fills the run directory and the game starts there.
with Game(build, datafile="missing", start=False) as g:
    g.proc = subprocess.Popen([script, build, g.workdir], env=g.env(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    g.wait_for_log(ROW[25], timeout=30)
    check(os.path.exists(g.path("ZRNKDAT2.DAT")), "launcher did not copy the datafile")
    g.wait_window(timeout=30)
    g.wait_for_picture(min_colours=3, timeout=20)
    check(g.quit(timeout=60) == 0, "game from the launcher did not exit cleanly")
    check(g.log_lines()[-1] == ROW[22], "last log line %r" % g.log_lines()[-1:])

check.finish("ok")
