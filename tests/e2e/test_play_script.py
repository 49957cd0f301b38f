"""The launcher behind `make play`: without a display it says in one line how to run the game
instead; with one it starts the game from the run directory it was given, in a window unless
told --fullscreen, even where no allegro.cfg chooses a driver."""
import os
import subprocess
import tempfile
import shutil

from harness import Checks, Game, SCREEN_W, SCREEN_H, build_dir_from_argv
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

# With a display: the launcher fills the run directory and the game starts there. The harness
# writes no allegro.cfg here, so the driver is the launcher's choice.
for args, size in (([], (640, 480)), (["--fullscreen"], (SCREEN_W, SCREEN_H))):
    with Game(build, windowed=False, datafile="missing", start=False) as g:
        g.proc = subprocess.Popen([script, build, g.workdir] + args, env=g.env(),
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
        g.wait_for_log(ROW[25], timeout=30)
        check(os.path.exists(g.path("ZRNKDAT2.DAT")), "launcher did not copy the datafile")
        wid = g.window(timeout=30)
        check(g.window_size(wid) == size, "%r: window %r, not %r"
              % (args, g.window_size(wid), size))
        if not args:
            g.offset = (0, 0)
            g.wait_window(timeout=30)
            g.wait_for_picture(min_colours=3, timeout=20)
        check(g.quit(timeout=60) == 0, "%r: game from the launcher did not exit cleanly" % args)
        check(g.log_lines()[-1] == ROW[22], "%r: last log line %r" % (args, g.log_lines()[-1:]))

check.finish("ok")
