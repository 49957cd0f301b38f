"""A complete run's DEBUG.TXT: the start-up and shutdown lines in order, their format,
a fresh file at every start, and a silent log in a directory the game cannot write."""
import os
import re
import subprocess
import tempfile
import shutil

from harness import Checks, Game, build_dir_from_argv, parse_log_line, READONLY_USER
from startup_rows import ROW, expected_run, match_log

STAMP = re.compile(r"^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"
                   r" [ 123]\d \d\d:\d\d:\d\d \d{4}$")

build = build_dir_from_argv()
check = Checks()


# A full run with a sound device: every stage succeeds, then the player leaves.
with Game(build, sound="file") as g:
    g.wait_for_log(ROW[25], timeout=30)
    status = g.quit(timeout=60)
    check(status == 0, "full run with sound: exit status %r" % status)
    diff = match_log(g.log_lines(), expected_run(sound=True, datafile_ok=True))
    check(diff is None, "full run with sound, log:\n%s" % diff)

# The same without a sound card, which is no failure; the lines' format is checked here.
with Game(build, sound=False) as g:
    g.wait_for_log(ROW[25], timeout=30)
    status = g.quit(timeout=60)
    check(status == 0, "full run exit status %r" % status)
    diff = match_log(g.log_lines(), expected_run(sound=False, datafile_ok=True))
    check(diff is None, "full run log:\n%s" % diff)
    raw = g.log_raw_lines()
    with open(g.path("DEBUG.TXT"), "rb") as f:
        check(f.read().endswith(b"\n"), "log ends with a line end")
    for line in raw:
        stamp, _ = parse_log_line(line)
        check(STAMP.match(stamp) is not None, "time stamp %r of %r" % (stamp, line))
    check(raw[0].endswith(" --> " + ROW[21]), "first line %r" % raw[0])
    check(raw[-1].endswith(" --> " + ROW[22]), "last line %r" % raw[-1])

# A second start truncates the old log: nothing of it survives.
workdir = tempfile.mkdtemp(prefix="zarnok-stale-")
try:
    with open(os.path.join(workdir, "DEBUG.TXT"), "w") as f:
        f.write("Mon Jan  1 00:00:00 2001 --> left over from the last run\n" * 50)
    with Game(build, workdir=workdir) as g:
        g.wait_for_log(ROW[25], timeout=30)
        status = g.quit(timeout=60)
        check(status == 0, "second run exit status %r" % status)
        entries = g.log_lines()
        check("left over from the last run" not in g.log_text(), "old log lines survived")
        diff = match_log(entries, expected_run(sound=False, datafile_ok=True))
        check(diff is None, "second run log:\n%s" % diff)
finally:
    shutil.rmtree(workdir, ignore_errors=True)

# A directory the game cannot write: no log, and the program behaves otherwise the same.
with Game(build, readonly=True, start=False) as g:
    probe = os.path.join(g.workdir, "probe")
    if os.geteuid() == 0:
        r = subprocess.run(["setpriv", "--reuid=" + READONLY_USER, "--regid=nogroup",
                            "--clear-groups", "touch", probe], stderr=subprocess.DEVNULL)
    else:
        r = subprocess.run(["touch", probe], stderr=subprocess.DEVNULL)
    check(r.returncode != 0 and not os.path.exists(probe), "read-only directory is writable")
    g.start()
    # Without a log the only sign of a complete start-up is the first screen's picture.
    g.wait_window(timeout=30)
    g.wait_for_picture(min_colours=3, timeout=20)
    status = g.quit(timeout=60)
    check(status == 0, "read-only run exit status %r" % status)
    check(not os.path.exists(g.path("DEBUG.TXT")), "DEBUG.TXT written to a read-only directory")
    check("Segmentation" not in g.stderr_text(), "read-only run crashed")

check.finish("ok")
