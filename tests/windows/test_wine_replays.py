"""Recordings made on Linux end the same on Windows: every golden recording replayed headless
by the Windows build's logic (zarnok_replaycheck.exe under Wine) passes all its checkpoints and
ends with the score, wave and hit ratio the Linux build's replayer gives; and zarnok.exe
--replay plays lost.zrp in its game screen to the same end. (The golden games last from a
minute to 25 minutes each at the game's speed; the headless replay runs the same logic ticks.)"""
# e2e-timeout: 300
import glob
import os
import re
import shutil
import subprocess

from wine_harness import WineGame, win_dir_from_argv, wine_path
from harness import Checks
from startup_rows import ALLEGRO_ERROR, expected_run

RUN = expected_run(False, True)
STARTED = RUN[:RUN.index(ALLEGRO_ERROR)]  # the row after it is Allegro's own error text
SHUTDOWN = RUN[RUN.index("Datafiles ready.") + 1:]

build, win_dir = win_dir_from_argv()
check = Checks()
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
golden = sorted(glob.glob(os.path.join(root, "tests", "replays", "golden", "*.zrp")))
datafile = os.path.join(build, "ZRNKDAT2.DAT")
linux = subprocess.run([os.path.join(build, "tests", "windows", "zarnok_replaycheck"), datafile]
                       + golden, stdout=subprocess.PIPE, text=True, timeout=120)
check(linux.returncode == 0, "the Linux replayer: %s" % linux.stdout)
ends = dict(line.split(": ", 1) for line in linux.stdout.splitlines())
check(len(ends) == len(golden), "the Linux replayer gave %d lines" % len(ends))

with WineGame(build, win_dir, windowed=True, start=False) as g:
    g._make_prefix()
    exe = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(win_dir))), "game",
                       "zarnok_replaycheck.exe")
    r = subprocess.run(["wine", exe, wine_path(datafile)] + [wine_path(p) for p in golden],
                       env=g.env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                       timeout=120)
    lines = [l.rstrip("\r") for l in r.stdout.splitlines()]
    check(r.returncode == 0, "the Windows replayer: %s" % "\n".join(lines))
    for line in lines:
        name, end = line.split(": ", 1)
        check(ends.get(name) == end, "%s on Windows: %s; on Linux: %s" % (name, end, ends.get(name)))
    check(len(lines) == len(golden), "the Windows replayer gave %d lines" % len(lines))

    # The real game screen: the recording beside zarnok.exe, given by its name.
    shutil.copyfile(os.path.join(root, "tests", "replays", "golden", "lost.zrp"), g.path("lost.zrp"))
    g.args = ["--replay", "lost.zrp"]
    g.start()
    status = g.wait_exit(200)
    out = g.stdout_text()
    check(status == 0, "zarnok.exe --replay lost.zrp ended with %r: %s" % (status, out))
    m = re.search(r"Replay of lost\.zrp: (score -?\d+, wave \d+, hit ratio [0-9.]+) \(played to its end\)\.",
                  out)
    check(m and m.group(1) == ends.get("lost.zrp"),
          "zarnok.exe --replay lost.zrp said %r; Linux's replay ends %s" % (out, ends.get("lost.zrp")))

    # The log of the whole run: a start as on Linux, the replay's own line, and the shutdown
    # rows Linux writes.
    lines = g.log_lines()
    check(lines[:len(STARTED)] == STARTED[:len(lines)] and len(lines) > len(STARTED),
          "start-up rows differ from Linux's:\n%s" % "\n".join(lines))
    check(any("Replay of lost.zrp" in l for l in lines), "the replay's end is not in DEBUG.TXT")
    check(lines[-len(SHUTDOWN):] == SHUTDOWN, "shutdown rows differ from Linux's:\n%s"
          % "\n".join(lines[-10:]))

check.finish("%d Linux recordings end on Windows as on Linux" % len(golden))
